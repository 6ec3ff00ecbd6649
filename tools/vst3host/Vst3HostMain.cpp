// corvane_vst3host: loads a VST 3 bundle, drives it as a host does and writes what it
// renders to a WAV file. Exit status 0 on success, 1 when the plug-in or a file fails,
// 2 for a command line that does not make a run.
#include "tools/vst3host/HostProgram.h"

#include <iostream>

int main(int argc, char** argv)
{
    HostOptions options;
    try {
        options = ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const HostUsageError& e) {
        std::cerr << "corvane_vst3host: " << e.what() << '\n' << HostUsage();
        return 2;
    }
    try {
        RunHost(options, std::cout);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "corvane_vst3host: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "corvane_vst3host: unknown failure\n";
    }
    return 1;
}
