// The VST 2 plug-in object's construction from the process-wide schematic, its
// destruction, and the core's edits and restarts as host calls.
#include "shell/vst2/VstSynth.h"

#include "platform/win/DebugLog.h"
#include "platform/win/UiLock.h"
#include "base/StringUtils.h"
#include "shell/PluginStartup.h"
#include "shell/plugin/PluginEngineServices.h"
#include "engine/modules/CInstCustom.h"

#include <algorithm>

VstSynth* VstSynth::Create(vst2::HostCallback host)
{
    VstSynth* synth = nullptr;
    try {
        UiLockGuard lock;
        synth = new VstSynth(host, ReadProcessHead<Vst2PluginHeader>());
        synth->Build();
        synth->FinishConstruction();
        return synth;
    } catch (const std::exception& e) {
        OutputDebugStringA(FormatString("The plug-in could not be built: %s\n", e.what()));
    } catch (...) {
        OutputDebugStringA("The plug-in could not be built\n");
    }
    delete synth;
    return nullptr;
}

VstSynth::VstSynth(vst2::HostCallback host, const Vst2PluginHeader& header)
    : EffectBase(host, header.programCount, header.parameterCount),
      m_header(header),
      m_pending(std::make_unique<PendingEvent[]>(kPendingCapacity)),
      m_sentEvents(std::make_unique<vst2::MidiEvent[]>(kMidiOutCapacity))
{
    // The list's header and room for a pointer to every event of a full flush.
    const size_t listBytes = sizeof(vst2::Events) + kMidiOutCapacity * sizeof(vst2::Event*);
    m_sentListBytes = std::make_unique<unsigned char[]>(listBytes);
    m_sentList = new (m_sentListBytes.get()) vst2::Events{};
}

VstSynth::~VstSynth()
{
    UiLockGuard lock;
    m_editor.reset(); // its window goes before the engine it shows
    ReleaseEngine();
}

void VstSynth::EnterHostEntry()
{
    UiLock().lock();
}

void VstSynth::LeaveHostEntry()
{
    UiLock().unlock();
}

// The header read again from this instance's copy of the schematic: it was read whole
// before construction, so here it only moves the archive to the body.
CPluginCore::ProductHead VstSynth::ReadProductHead(CArchive& ar)
{
    Vst2PluginHeader header;
    header.Load(ar);
    m_header = header;
    return ProductHeadOf(header);
}

void VstSynth::FinishConstruction()
{
    Initialize();
    int32_t id = 0;
    if (m_header.UniqueIdValue(id))
        SetUniqueId(id);
    SetFlag(vst2::effFlagsIsSynth, m_header.instrument);
    SetFlag(vst2::effFlagsCanReplacing, true);
    SetFlag(vst2::effFlagsProgramChunks, true);
    MakeEditor();
    SetNumInputs(InputChannelCount());
    SetNumOutputs(OutputChannelCount());
    GetEffect()->version = m_header.vendorVersion;
    // A new instance opens at the first program, whichever was current when it was stored.
    if (HasPrograms())
        SelectProgram(0);

    char product[vst2::kVstMaxProductStrLen];
    char vendor[vst2::kVstMaxVendorStrLen];
    GetHostProductString(product);
    GetHostVendorString(vendor);
    PluginEngine().HostSync_SetHostInfo(product, vendor, GetHostVendorVersion());
    m_hostMidiAnswer = CanHostDo("receiveVstMidiEvent");
    // Only a plain no counts: a host that does not know the question may still answer.
    m_hostSendsTime = CanHostDo("sendVstTimeInfo") != -1;
    SetupProcessing(double(SampleRate()));
    SetBlockSize(BlockSize());
    SetInitialDelay(LatencySamples());
    // Suspended until the host resumes: timed events run on the scheduler's own timer.
    m_suspended = true;
    SetActive(false);
}

// A plug-in whose editor cannot be made still plays: the host is told there is none.
void VstSynth::MakeEditor()
{
    if (!GetRootModule() || !GetRootModule()->HasFrontPanelGui())
        return;
    try {
        m_editor = std::make_unique<VstEditor>(*this);
    } catch (const std::exception& e) {
        OutputDebugStringA(FormatString("The plug-in's editor could not be made: %s\n", e.what()));
    }
    SetFlag(vst2::effFlagsHasEditor, m_editor != nullptr);
}

// ---- The core's calls to the host, on the host's UI thread -----------------------------------

void VstSynth::HostBeginEdit(uint32_t id)
{
    BeginEdit(int32_t(id & ~kHostParameterBit));
}

void VstSynth::HostEndEdit(uint32_t id)
{
    EndEdit(int32_t(id & ~kHostParameterBit));
}

// The core holds its echo guard here: the setParameter the automation call makes, and
// the one a host echoes from inside it, change nothing.
void VstSynth::HostPerformEdit(uint32_t id, double value)
{
    SetParameterAutomated(int32_t(id & ~kHostParameterBit), float(value));
}

void VstSynth::HostRestart(Restart what)
{
    if (what == Restart::latency)
        SetInitialDelay(LatencySamples());
    else
        UpdateDisplay();
}

// ---- The editor, on the host's UI thread ----------------------------------------------------

bool VstSynth::EditGetRect(vst2::Rect** rect)
{
    if (!m_editor)
        return false;
    *rect = m_editor->GetRect();
    return true;
}

bool VstSynth::EditOpen(void* parent)
{
    return m_editor && m_editor->Open(parent);
}

void VstSynth::EditClose()
{
    if (m_editor)
        m_editor->Close();
}

void VstSynth::EditIdle()
{
    if (!m_editor || !m_editor->IsOpen() || !TakeEditorResizeRequest())
        return;
    const vst2::Rect* rect = m_editor->GetRect();
    SizeWindow(rect->right, rect->bottom); // the host may ask for the rectangle again from here
    m_editor->FollowPanelSize();
}
