// corvane_vst2host: loads a VST 2 plug-in library, drives it as a host does and writes
// what it renders to a WAV file. Exit status 0 on success, 1 when the plug-in or a file
// fails, 2 for a command line that does not make a run.
#include "tools/vst2host/Vst2HostProgram.h"

#include <iostream>

int main(int argc, char** argv)
{
    Vst2HostOptions options;
    try {
        options = ParseVst2HostOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Vst2UsageError& e) {
        std::cerr << "corvane_vst2host: " << e.what() << '\n' << Vst2HostUsage();
        return 2;
    }
    try {
        RunVst2Host(options, std::cout);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "corvane_vst2host: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "corvane_vst2host: unknown failure\n";
    }
    return 1;
}
