/*
 * Makes a plug-in from the library's entry, sends it calls through its dispatcher and answers the
 * calls it makes back. Those arrive at a static callback, which finds the instance and passes them
 * to Answer(). The lists recorded there are guarded by one mutex, since the plug-in may call on
 * several threads. The mutex is not recursive, so it is released before a probe, a resize handler
 * or the plug-in's setParameter is called, as these may lead back into Answer().
 */
#include "tools/vst2host/Vst2Instance.h"

#include "tools/hostcommon/HostError.h"
#include "tools/vst2host/Vst2Library.h"

#include <cstring>

namespace {

// The instance being made on this thread: the plug-in calls the host from inside the
// entry, before the host knows its record.
thread_local Vst2Instance* t_creating = nullptr;

constexpr size_t kHostTextWidth = 64;

} // namespace

Vst2Instance::Vst2Instance(const Vst2Library& library, const Vst2HostAnswers& answers)
    : m_answers(answers), m_creatingThread(std::this_thread::get_id()), m_recordCalls(answers.recordCalls)
{
    // Until the record's user field is set below, HostCallback() falls back on this pointer; with
    // neither, it answers 0.
    t_creating = this;
    m_effect = library.Entry()(&HostCallback);
    t_creating = nullptr;
    // A throw from here on skips the destructor, so effClose is not sent to a record that failed
    // the checks.
    if (!m_effect)
        throw HostError(library.Path() + ": the entry made no plug-in");
    if (m_effect->magic != vst2::kEffectMagic)
        throw HostError(library.Path() + ": the entry's record is not a plug-in's");
    m_effect->user = this;
}

Vst2Instance::~Vst2Instance()
{
    Close();
}

void Vst2Instance::Close()
{
    if (m_closed)
        return;
    // Set before the dispatch, so a second Close(), such as the destructor's after an explicit
    // one, sends nothing.
    m_closed = true;
    Dispatch(vst2::effClose);
}

vst2::Intptr Vst2Instance::Dispatch(int32_t opcode, int32_t index, vst2::Intptr value, void* ptr,
                                    float opt)
{
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

void Vst2Instance::Start(float sampleRate, int32_t blockSize)
{
    // The rate and block size go in before the mains, so the plug-in knows them when it is
    // switched on. The transport gets the rate before that too, as the plug-in may ask for the
    // time while starting.
    Dispatch(vst2::effOpen);
    Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(vst2::effSetBlockSize, 0, blockSize);
    m_time.sampleRate = sampleRate;
    Dispatch(vst2::effMainsChanged, 0, 1);
}

std::string Vst2Instance::Text(int32_t opcode, int32_t index, size_t width)
{
    // A width of 24 gives 25 bytes; the last is forced to zero below, so the result has at most 24
    // characters.
    std::vector<char> text(width + 1, 0);
    Dispatch(opcode, index, 0, text.data());
    text[width] = 0;
    return text.data();
}

std::vector<uint8_t> Vst2Instance::GetChunk(bool preset)
{
    void* data = nullptr;
    // The plug-in returns the size and points data at its own memory, so the bytes are copied out
    // at once. No size or no pointer gives an empty vector.
    const vst2::Intptr size = Dispatch(vst2::effGetChunk, preset ? 1 : 0, 0, &data);
    if (size <= 0 || !data)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

bool Vst2Instance::SetChunk(const std::vector<uint8_t>& chunk, bool preset)
{
    std::vector<uint8_t> copy = chunk;
    return Dispatch(vst2::effSetChunk, preset ? 1 : 0, vst2::Intptr(copy.size()), copy.data()) != 0;
}

bool Vst2Instance::EditorRect(vst2::Rect& rect)
{
    vst2::Rect* given = nullptr;
    if (Dispatch(vst2::effEditGetRect, 0, 0, &given) == 0 || !given)
        return false;
    rect = *given;
    return true;
}

void Vst2Instance::SendMidi(const std::vector<Midi>& events)
{
    // Sized once before the loop, because the list stores addresses into this vector and a
    // regrowth would leave them dangling. Both buffers are members, so they stay valid after the
    // call until the next SendMidi().
    m_sendEvents.assign(events.size(), vst2::MidiEvent{});
    m_sendList.assign(sizeof(vst2::Events) + events.size() * sizeof(vst2::Event*), 0);
    auto* list = reinterpret_cast<vst2::Events*>(m_sendList.data());
    list->numEvents = int32_t(events.size());
    vst2::Event** pointers = list->events;
    for (size_t i = 0; i < events.size(); ++i) {
        vst2::MidiEvent& event = m_sendEvents[i];
        event.type = vst2::kVstMidiType;
        event.byteSize = 24;
        event.deltaFrames = events[i].offset;
        std::memcpy(event.midiData, events[i].bytes, 3);
        pointers[i] = reinterpret_cast<vst2::Event*>(&event);
    }
    Dispatch(vst2::effProcessEvents, 0, 0, list);
}

void Vst2Instance::ProcessReplacing(float** inputs, float** outputs, int32_t frames)
{
    m_effect->processReplacing(m_effect, inputs, outputs, frames);
}

std::vector<Vst2Instance::Midi> Vst2Instance::TakeReceivedMidi()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Moves the records out and leaves an empty list, so each event is handed out once.
    return std::exchange(m_received, {});
}

std::vector<Vst2SizeRequest> Vst2Instance::TakeSizeRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_sizeRequests, {});
}

std::vector<Vst2Edit> Vst2Instance::Edits()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy; the list is not emptied, so a second call returns the earlier edits again.
    return m_edits;
}

std::vector<Vst2HostCall> Vst2Instance::TakeHostCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_hostCalls, {});
}

std::vector<Vst2Automation> Vst2Instance::TakeAutomation()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_automation, {});
}

// ---- The host callback ------------------------------------------------------------------------

vst2::Intptr Vst2Instance::HostCallback(vst2::Effect* effect, int32_t opcode, int32_t index,
                                        vst2::Intptr value, void* ptr, float opt)
{
    Vst2Instance* instance = effect && effect->user ? static_cast<Vst2Instance*>(effect->user)
                                                    : t_creating;
    return instance ? instance->Answer(opcode, index, value, ptr, opt) : 0;
}

vst2::Intptr Vst2Instance::Answer(int32_t opcode, int32_t index, vst2::Intptr value, void* ptr, float opt)
{
    // Recorded before the switch, so calls the host does not answer are kept too. Only a can-do's
    // ptr is read as text; for other opcodes it may point to something else.
    if (m_recordCalls) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool canDo = opcode == vst2::audioMasterCanDo && ptr;
        m_hostCalls.push_back({opcode, canDo ? std::string(static_cast<const char*>(ptr)) : std::string()});
    }
    switch (opcode) {
    case vst2::audioMasterSizeWindow:
        return SizeWindow(index, int32_t(value));
    case vst2::audioMasterVersion:
        return m_answers.version;
    case vst2::audioMasterGetTime:
        // The address of the live transport, so the plug-in sees what the caller last set through
        // Time().
        return reinterpret_cast<vst2::Intptr>(&m_time);
    case vst2::audioMasterGetCurrentProcessLevel:
        return m_answers.processLevel;
    case vst2::audioMasterProcessEvents:
        ReceiveEvents(static_cast<const vst2::Events*>(ptr));
        return 1;
    case vst2::audioMasterGetProductString:
    case vst2::audioMasterGetVendorString: {
        const std::string& text =
            opcode == vst2::audioMasterGetProductString ? m_answers.product : m_answers.vendor;
        std::strncpy(static_cast<char*>(ptr), text.c_str(), kHostTextWidth - 1);
        return 1;
    }
    case vst2::audioMasterGetVendorVersion:
        return m_answers.vendorVersion;
    case vst2::audioMasterCanDo:
        for (const auto& [text, answer] : m_answers.canDo)
            if (ptr && text == static_cast<const char*>(ptr))
                return answer;
        return 0;
    case vst2::audioMasterAutomate: {
        // The depth before the increment decides: a first call sees 0 and is not nested; if the
        // echo below makes the plug-in automate again, that inner call sees 1 and is. The count is
        // shared by all threads, so an overlapping call from another thread is nested too.
        const bool nested = m_automationDepth++ > 0;
        const bool probe = m_automationProbe ? m_automationProbe() : true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_automation.push_back({index, opt, std::this_thread::get_id() == m_creatingThread, nested, probe});
            m_edits.push_back({Vst2Edit::Kind::Automate, index, opt});
        }
        if (m_echoAutomation)
            m_effect->setParameter(m_effect, index, opt);
        --m_automationDepth;
        return 1;
    }
    case vst2::audioMasterBeginEdit:
    case vst2::audioMasterEndEdit: {
        const bool begin = opcode == vst2::audioMasterBeginEdit;
        ++(begin ? m_beginEdits : m_endEdits);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_edits.push_back({begin ? Vst2Edit::Kind::Begin : Vst2Edit::Kind::End, index});
        return 1;
    }
    case vst2::audioMasterIOChanged:
        ++m_ioChanges;
        return 1;
    default:
        return 0;
    }
}

void Vst2Instance::ReceiveEvents(const vst2::Events* events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    vst2::ForEachMidiEvent(events, [this](const vst2::MidiEvent& midi) {
        Midi received{midi.deltaFrames, {}};
        std::memcpy(received.bytes, midi.midiData, 3);
        m_received.push_back(received);
    });
}

vst2::Intptr Vst2Instance::SizeWindow(int32_t width, int32_t height)
{
    const bool probe = m_sizeProbe ? m_sizeProbe() : true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sizeRequests.push_back({width, height, std::this_thread::get_id() == m_creatingThread, probe});
    }
    // Without a handler every size is accepted; with one, its answer is the plug-in's.
    return !m_resize || m_resize(width, height) ? 1 : 0;
}
