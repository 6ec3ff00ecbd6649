#pragma once
// Renders a VST 2 plug-in block by block as a host's audio loop does: input audio, the
// notes of a note script at their offsets in the block they fall in (parameter changes
// set before the block), a running transport, and the output into a WAV file.
#include "tools/hostcommon/NoteScript.h"
#include "tools/hostcommon/WavFile.h"

#include <cstdint>
#include <vector>

class Vst2Instance;

struct Vst2RenderSettings {
    int32_t sampleRate = 48000;
    int32_t blockSize = 512;
    int64_t frames = 48000;
    double tempo = 120;
    bool playing = true;
};

// The instance must be started. input may be null (silence).
void RenderVst2(Vst2Instance& instance, const Vst2RenderSettings& settings,
                const std::vector<TimedEvent>& timeline, const WavAudio* input, WavWriter& output);
