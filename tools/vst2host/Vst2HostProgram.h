#pragma once
// The command-line VST 2 host: its options and the run they describe (load the library,
// print what the plug-in offers, take a chunk, choose a program, set parameters, render
// into a WAV file, save the chunk).
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WavFile.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Vst2UsageError : public HostError {
public:
    using HostError::HostError;
};

struct Vst2HostOptions {
    std::string library;
    std::string output;
    double seconds = 1.0;
    std::optional<int> sampleRate; // unset: the input file's rate, or 48000
    int blockSize = 512;
    double tempo = 120.0;
    bool stopped = false;
    WavSampleFormat format = WavSampleFormat::Float32;
    std::string notes;
    std::string input;
    std::string loadChunk;
    std::string saveChunk;
    std::string hostProduct; // empty: the host's own
    std::string editorPng;
    std::string editorScript; // --editor-script FILE
    std::optional<int> program;
    std::vector<std::pair<int32_t, float>> parameters;
};

const char* Vst2HostUsage();
// args without the program name.
Vst2HostOptions ParseVst2HostOptions(const std::vector<std::string>& args);
// Reports on out; every failure is a HostError.
void RunVst2Host(const Vst2HostOptions& options, std::ostream& out);
// The report of an instance: identity, flags, channels, programs and parameters with
// their texts.
class Vst2Instance;
void ReportVst2(Vst2Instance& instance, std::ostream& out);
