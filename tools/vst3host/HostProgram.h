#pragma once
// The command-line host: its options and the run they describe (load the bundle, print
// what it offers, set parameters and programs, render into a WAV file, take and give
// state).
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WavFile.h"
#include "tools/vst3host/EditorSession.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Options that do not make a run; the usage text goes with the message.
class HostUsageError : public Vst3HostError {
public:
    using Vst3HostError::Vst3HostError;
};

struct HostOptions {
    std::string bundle;
    std::string output;
    double seconds = 1.0;
    // Unset: the input file's rate, or 48000.
    std::optional<int> sampleRate;
    int blockSize = 512;
    double tempo = 120.0;
    bool stopped = false;
    bool offline = false;
    bool misalignedStack = false; // --misaligned-stack, the 32-bit host only
    bool paced = false;           // --paced: the plug-in's clock moves with the audio rendered
    WavSampleFormat format = WavSampleFormat::Float32;
    std::string notes;
    std::string input;
    std::string loadState;
    std::string saveState;
    // Before rendering, after the state: the program, then each value in order through
    // the controller.
    std::optional<int> program;
    std::vector<std::pair<uint32_t, double>> parameters;
    // After rendering: the editor's picture as a PNG (needs an X display); with a drag,
    // taken after the drag instead.
    std::string editorPng;
    // Before rendering, with the editor open: a drag of the pointer; the edits it makes
    // reach the processor as parameter changes in the first block.
    std::optional<EditorDrag> editorDrag;
    // With the drag: the picture waits until the editor shows a pixel of this red, green
    // and blue (what the drag makes the plug-in draw), for at most a bound only a hung
    // plug-in reaches.
    std::optional<uint32_t> editorShows;
    // Before rendering (after the drag), with the editor open: the X key of this name
    // pressed over the editor; the parameter values are reported while it is held and
    // again after its release.
    std::string editorKey;
    std::string editorScript; // --editor-script FILE
};

const char* HostUsage();
// args without the program name.
HostOptions ParseHostOptions(const std::vector<std::string>& args);
// Reports on out; every failure is a Vst3HostError.
void RunHost(const HostOptions& options, std::ostream& out);
