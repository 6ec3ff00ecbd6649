#pragma once
// One plug-in instance of a VST 2 library, driven as a host drives it, and the host side
// it talks to: the host's identity (a settable product string), what it can do, its
// transport, and a record of the MIDI and the automation the plug-in sent. The host's
// UI thread is the thread that made the instance.
#include "platform/vst2/Vst2Abi.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// What the host answers the plug-in.
struct Vst2HostAnswers {
    int32_t version = vst2::kVstVersion;
    std::string product = "Corvane Test Host";
    std::string vendor = "Corvane";
    int32_t vendorVersion = 1;
    // canDo answers by text; any other text answers 0.
    std::vector<std::pair<std::string, int32_t>> canDo = {
        {"sendVstEvents", 1}, {"sendVstMidiEvent", 1}, {"receiveVstEvents", 1},
        {"receiveVstMidiEvent", 1}, {"sendVstTimeInfo", 1}};
    int32_t processLevel = vst2::kVstProcessLevelRealtime;
    // Keep every call the plug-in makes (the record allocates, also on the audio thread).
    bool recordCalls = false;
};

// What the plug-in sent the host.
struct Vst2Automation {
    int32_t index;
    float value;
    bool onCreatingThread; // the host's UI thread
    bool nested;           // it came while an earlier one was still being reported
    bool probe;            // what the automation probe answered during it (true without one)
};

// One call the plug-in made to the host, in order: its opcode, and for a can-do its text.
struct Vst2HostCall {
    int32_t opcode;
    std::string text;
};

// A gesture's begin and end and each value within it, in the order the plug-in sent them.
struct Vst2Edit {
    enum class Kind { Begin, Automate, End };
    Kind kind;
    int32_t index;
    float value = 0; // Automate
};

// A window size the plug-in asked for (audioMasterSizeWindow).
struct Vst2SizeRequest {
    int32_t width;
    int32_t height;
    bool onCreatingThread; // the host's UI thread
    bool probe;            // what the size probe answered during it (true without one)
};

class Vst2Library;

class Vst2Instance {
public:
    // A new instance of the library's entry; throws HostError when the entry gives none.
    Vst2Instance(const Vst2Library& library, const Vst2HostAnswers& answers = {});
    // Closes the instance (effClose).
    ~Vst2Instance();
    Vst2Instance(const Vst2Instance&) = delete;
    Vst2Instance& operator=(const Vst2Instance&) = delete;

    vst2::Effect& Effect() const { return *m_effect; }
    vst2::Intptr Dispatch(int32_t opcode, int32_t index = 0, vst2::Intptr value = 0,
                          void* ptr = nullptr, float opt = 0);
    // effOpen, the rate and block size, and mains on.
    void Start(float sampleRate, int32_t blockSize);
    void Stop() { Dispatch(vst2::effMainsChanged, 0, 0); }
    // effClose; the record is gone afterwards, what the host recorded stays.
    void Close();

    std::string Text(int32_t opcode, int32_t index = 0, size_t width = 256);
    int32_t CanDo(const char* text) { return int32_t(Dispatch(vst2::effCanDo, 0, 0, const_cast<char*>(text))); }
    void SetParameter(int32_t index, float value) { m_effect->setParameter(m_effect, index, value); }
    float GetParameter(int32_t index) { return m_effect->getParameter(m_effect, index); }
    // The bank of all programs, or with preset the current program's chunk.
    std::vector<uint8_t> GetChunk(bool preset = false);
    bool SetChunk(const std::vector<uint8_t>& chunk, bool preset = false);

    // The editor's rectangle (effEditGetRect); false when the plug-in gives none.
    bool EditorRect(vst2::Rect& rect);

    // MIDI bytes at offsets, one list.
    struct Midi {
        int32_t offset;
        uint8_t bytes[3];
    };
    void SendMidi(const std::vector<Midi>& events);
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames);

    // The transport the host answers with; the caller moves it block by block.
    vst2::TimeInfo& Time() { return m_time; }
    // What the plug-in sent so far.
    std::vector<Midi> TakeReceivedMidi();
    std::vector<Vst2Automation> TakeAutomation();
    // Every call the plug-in made to the host so far while answers.recordCalls is set
    // (from inside the entry on) or since RecordHostCalls(true).
    std::vector<Vst2HostCall> TakeHostCalls();
    void RecordHostCalls(bool record) { m_recordCalls = record; }
    // What the plug-in's setParameter received while the host reported automation (the
    // host echoes every automated value back, as some hosts do).
    void EchoAutomation(bool echo) { m_echoAutomation = echo; }
    // Asked while each automation is reported, before the echo; its answer is recorded.
    void ProbeAutomation(std::function<bool()> probe) { m_automationProbe = std::move(probe); }
    // The editor's window sizes asked for so far; resize, when set, is the host's answer
    // (it may resize its window and ask the editor again), else the host accepts.
    std::vector<Vst2SizeRequest> TakeSizeRequests();
    void OnSizeWindow(std::function<bool(int32_t, int32_t)> resize) { m_resize = std::move(resize); }
    void ProbeSizeWindow(std::function<bool()> probe) { m_sizeProbe = std::move(probe); }
    // Every begin, automate and end so far.
    std::vector<Vst2Edit> Edits();
    int BeginEdits() const { return m_beginEdits; }
    int EndEdits() const { return m_endEdits; }
    int IoChanges() const { return m_ioChanges; }
    Vst2HostAnswers& Answers() { return m_answers; }

private:
    static vst2::Intptr HostCallback(vst2::Effect* effect, int32_t opcode, int32_t index,
                                     vst2::Intptr value, void* ptr, float opt);
    vst2::Intptr Answer(int32_t opcode, int32_t index, vst2::Intptr value, void* ptr, float opt);
    void ReceiveEvents(const vst2::Events* events);
    vst2::Intptr SizeWindow(int32_t width, int32_t height);

    Vst2HostAnswers m_answers;
    vst2::Effect* m_effect = nullptr;
    bool m_closed = false;
    std::thread::id m_creatingThread;
    vst2::TimeInfo m_time{};
    std::mutex m_mutex; // the records below; the plug-in calls on several threads
    std::vector<Midi> m_received;
    std::vector<Vst2Automation> m_automation;
    std::vector<Vst2HostCall> m_hostCalls;
    std::vector<Vst2Edit> m_edits;
    std::atomic<bool> m_recordCalls{false};
    bool m_echoAutomation = false;
    std::function<bool()> m_automationProbe;
    std::vector<Vst2SizeRequest> m_sizeRequests;
    std::function<bool(int32_t, int32_t)> m_resize;
    std::function<bool()> m_sizeProbe;
    std::atomic<int> m_automationDepth{0};
    std::atomic<int> m_beginEdits{0};
    std::atomic<int> m_endEdits{0};
    std::atomic<int> m_ioChanges{0};
    std::vector<vst2::MidiEvent> m_sendEvents;
    std::vector<unsigned char> m_sendList;
};
