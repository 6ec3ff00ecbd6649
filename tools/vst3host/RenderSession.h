#pragma once
// Renders a plug-in block by block as a host's audio loop does: input audio, the notes
// and parameter changes that fall into each block at their sample offsets, a running
// transport, and the output written to a WAV file.
#include "platform/vst3/IAudioProcessor.h"
#include "tools/vst3host/EventList.h"
#include "tools/hostcommon/NoteScript.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/hostcommon/WavFile.h"

#include <functional>
#include <vector>

class Vst3Instance;

struct RenderSettings {
    vst3::int32 sampleRate = 48000;
    vst3::int32 blockSize = 512;
    vst3::int64 frames = 48000;
    double tempo = 120;
    vst3::int32 timeSigNumerator = 4;
    vst3::int32 timeSigDenominator = 4;
    // Stopped, the project position stays at 0.
    bool playing = true;
    bool offline = false;
    // process entered with the stack misaligned by 4 (the 32-bit host only).
    bool misalignedStack = false;
    // After each block, with the frames rendered so far; may be empty.
    std::function<void(vst3::int64 rendered)> afterBlock;
};

// An event the plug-in sent, at its sample from the start of the rendering.
struct OutputEvent {
    vst3::int64 sample;
    vst3::Event event;
};

class RenderSession {
public:
    // Starts the instance's processing with the settings.
    RenderSession(Vst3Instance& instance, const RenderSettings& settings);
    // Stops it again.
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    // Renders settings.frames frames. timeline is in time order; events at or past the
    // end are not sent, and notes are sent only to a plug-in with an event input. input
    // may be null (silence); its channels feed the input buses' channels in order, and
    // channels it lacks are silent. output takes every output channel of every bus.
    void Render(const std::vector<TimedEvent>& timeline, const WavAudio* input,
                WavWriter& output);

    const std::vector<OutputEvent>& OutputEvents() const { return m_received; }

private:
    struct BusBuffers {
        std::vector<vst3::AudioBusBuffers> buses;
        std::vector<vst3::Sample32*> pointers;
        std::vector<std::vector<float>> channels;
    };

    void MakeBuffers(vst3::BusDirection dir, BusBuffers& buffers);
    // Hands the events of [start, start + frames) to the block's lists; answers the index
    // of the first later event.
    size_t CollectEvents(const std::vector<TimedEvent>& timeline, size_t next, vst3::int64 start,
                         vst3::int32 frames);
    void FillContext(vst3::int64 start);
    void FillInput(const WavAudio* input, vst3::int64 start, vst3::int32 frames);

    Vst3Instance& m_instance;
    RenderSettings m_settings;
    bool m_hasEventInput;
    BusBuffers m_inputs;
    BusBuffers m_outputs;
    vst3::ComPtr<EventList> m_inputList;
    vst3::ComPtr<EventList> m_outputList;
    vst3::ComPtr<ParameterChanges> m_inputChanges;
    vst3::ComPtr<ParameterChanges> m_outputChanges;
    vst3::ProcessContext m_context{};
    std::vector<OutputEvent> m_received;
};
