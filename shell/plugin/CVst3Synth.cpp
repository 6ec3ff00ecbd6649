// The VST 3 plug-in object's creation, the VST 3 form of its MIDI for the host, and the
// core's edits and restarts on the host's component handler.
#include "shell/plugin/CVst3Synth.h"

#include "platform/win/DebugLog.h"
#include "platform/win/UiLock.h"
#include "base/StringUtils.h"
#include "shell/PluginStartup.h"

using namespace vst3;

CVst3Synth* CVst3Synth::Create()
{
    CVst3Synth* synth = nullptr;
    try {
        // A host's UI-thread call: it also keeps loads on several threads from writing
        // the process-wide settings at once.
        UiLockGuard lock;
        synth = new CVst3Synth;
        synth->Build();
        return synth;
    } catch (const std::exception& e) {
        OutputDebugStringA(FormatString("The plug-in could not be built: %s\n", e.what()));
    } catch (...) {
        OutputDebugStringA("The plug-in could not be built\n");
    }
    if (synth)
        synth->release();
    return nullptr;
}

// The description record (the process-wide one stands for it), the no-cache byte, the
// code memory size and the Ruby time-out.
CPluginCore::ProductHead CVst3Synth::ReadProductHead(CArchive& ar)
{
    CPluginInfo discarded;
    discarded.Load(ar);
    BYTE noCache = 0;
    INT codeMemory = 0, rubyTimeout = 0;
    ar >> noCache >> codeMemory >> rubyTimeout;
    const CPluginInfo& info = GetPluginInfo();
    ProductHead head;
    head.zoom = info.m_zoom;
    head.triggerLimitMode = info.m_triggerLimitMode;
    head.noWaveTableFiles = noCache != 0;
    head.codeMemorySize = codeMemory;
    head.rubyTimeout = rubyTimeout;
    return head;
}

Event CVst3Synth::ToHostEvent(const PluginMidiEvent& midi)
{
    Event event = Event();
    event.busIndex = 0;
    event.sampleOffset = 0;
    event.ppqPosition = 0;
    event.flags = Event::kIsLive;
    const int16 channel = int16(midi.channel);
    const float velocity = (float(midi.data2) - 0.4999999f) / 127.0f;
    switch (midi.status) {
    case 144:
        event.type = Event::kNoteOnEvent;
        event.noteOn = {channel, int16(midi.data1), 0.0f, velocity, 0, -1};
        break;
    case 128:
        event.type = Event::kNoteOffEvent;
        event.noteOff = {channel, int16(midi.data1), velocity, -1, 0.0f};
        break;
    default:
        event.type = Event::kLegacyMIDICCOutEvent;
        event.midiCCOut = {midi.data1, int8(channel), int8(midi.data2), 0};
        break;
    }
    return event;
}

void CVst3Synth::HostBeginEdit(uint32_t id)
{
    if (m_handler)
        m_handler->beginEdit(id);
}

void CVst3Synth::HostPerformEdit(uint32_t id, double value)
{
    if (m_handler)
        m_handler->performEdit(id, value);
}

void CVst3Synth::HostEndEdit(uint32_t id)
{
    if (m_handler)
        m_handler->endEdit(id);
}

void CVst3Synth::HostRestart(Restart what)
{
    if (m_handler)
        m_handler->restartComponent(what == Restart::latency ? kLatencyChanged : kParamValuesChanged);
}
