// The plug-in core's construction from the process-wide schematic, its close and its
// destruction.
#include "shell/plugin/CPluginCore.h"

#include "codegen/asm/image/WaveTables.h"
#include "devices/audio/AudioDeviceLayers.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/handle/CInstHandle.h"
#include "platform/win/UiThread.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/synth/SchematicLoad.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiLock.h"
#include "base/COptions.h"
#include "shell/CSchematicArchive.h"
#include "base/Files.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "shell/PluginStartup.h"
#include "shell/plugin/PluginEngineServices.h"
#include "shell/SchematicPaths.h"

#include <catalogue/types/ConnectorType.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr int16_t kSchematicFileVersion = 157;

// A connector without a boundary component gets an empty name instead of a null access.
CString ConnectorName(const CInst* boundary)
{
    return boundary ? boundary->GetName() : CString();
}

// Instances on several threads each read a copy of their own: the shared file has one
// position.
std::vector<BYTE> ProcessSchematicBytes()
{
    static std::mutex mutex;
    // Rewinding and reading must be one step for all instances, since another thread moving the
    // shared position in between would give a mixed copy.
    std::lock_guard<std::mutex> lock(mutex);
    CMemFile* file = GetSchematicMemoryFile();
    if (!file)
        throw CArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> bytes(size_t(file->GetLength()));
    file->SeekToBegin();
    // An empty file passes and gives an empty vector; a read that comes up short is raised as an
    // error and never returned as a partial copy.
    if (!bytes.empty() && file->Read(bytes.data(), UINT(bytes.size())) != bytes.size())
        throw CArchiveException(CArchiveException::endOfFile);
    file->SeekToBegin();
    return bytes;
}

} // namespace

void CPluginCore::ReadProcessSchematic(const std::function<void(CArchive&)>& read)
{
    std::vector<BYTE> bytes = ProcessSchematicBytes();
    // The lock is already released here, so a long load in one instance does not hold up another.
    // The file works on bytes, which is declared before it and so outlives it.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    const bool zipped = IsZipStream(&file);
    // The container test may have moved the position, and both branches need to start at the first
    // byte.
    file.SeekToBegin();
    if (zipped) {
        CSchematicArchive container(&file, true);
        read(container.GetArchive());
        container.Close();
    } else {
        CArchive ar(&file, CArchive::load, 4096);
        read(ar);
        ar.Close();
    }
}

CPluginCore::CPluginCore() = default;

CPluginCore::~CPluginCore()
{
    ReleaseEngine();
}

// Can run twice, first from the format's destructor and then from the core's own: the second run
// finds no engine and only clears what is already null.
void CPluginCore::ReleaseEngine()
{
    UiLockGuard uiLock;
    // The program switch runs only under the UI lock held here, so none is halfway through when it
    // is stopped, and none can start later on an engine that is gone.
    m_programSwitch.Stop();
    std::unique_ptr<CSynth> synth;
    {
        // Only the pointer moves under the engine lock. The engine is destroyed after the scope
        // ends, when GetSynth already answers null and the engine lock is free again.
        EngineLockScope lock;
        synth = std::move(m_synth);
    }
    synth.reset();
    // Both point into the engine just destroyed, so they must not outlive it.
    m_root = nullptr;
    m_presetManager = nullptr;
}

void CPluginCore::ForgetView(const CSchematicWnd* window)
{
    if (!m_synth)
        return;
    EngineLockScope lock;
    // The engine may show another window by now, and that one has to stay.
    if (m_synth->GetView() == window)
        m_synth->SetView(nullptr);
}

void CPluginCore::NotifyAboutToClose()
{
    CSynth* synth = GetSynth();
    if (!synth)
        return;
    UiLockGuard lock;
    bool waiting = synth->NotifyAboutToClose();
    // At most 50 passes of 10 ms, so a component that never stops asking delays the close by about
    // half a second of sleep.
    for (int pass = 0; waiting && pass < kClosePasses; ++pass) {
        // The caller's holds on the UI lock are let go as well as the guard's, or the UI thread
        // could not run; the depth returned restores them all.
        const unsigned depth = UiLock().ReleaseAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        UiLock().Reacquire(depth);
        waiting = synth->IsCloseWaiting();
    }
}

void CPluginCore::Build()
{
    SchematicLoadingScope loading;
    ReadProcessSchematic([this](CArchive& ar) { LoadProduct(ar); });
    PluginEngine().ReopenMidiDevices(m_synth.get());
    IPluginEngineServices& engine = PluginEngine();
    // The counts are asked after the load, because LinkHostBuses makes the host channels during
    // it. An engine with 80 inputs would show 64, the value of kMaxChannels.
    m_inputChannels = std::min(engine.GetPluginInputChannelCount(m_synth.get()), kMaxChannels);
    m_outputChannels = std::min(engine.GetPluginOutputChannelCount(m_synth.get()), kMaxChannels);
    m_hasMidiOut = engine.HasHostMidiOutput(m_synth.get());
    // The engine's timers (its window's, the central tickers, the timer components) run on
    // our UI thread: the first engine starts it.
    UiThread::Start();
}

// What a product's body holds around the root module, and the root read through the
// engine's one schematic load: the component paths after it, the host buses before its
// components attach, the bitmaps and parameters before the first compile.
void CPluginCore::LoadProduct(CArchive& ar)
{
    struct Steps final : ISchematicLoadSteps {
        explicit Steps(CPluginCore& core) : core(core) {}
        void AfterRoot(CInstCustom& root, CArchive& ar) override
        {
            // Has to be set before the paths are read, since ReadPath resolves them from m_root
            // and the later steps use it too.
            core.m_root = &root;
            core.ReadComponentPaths(ar);
        }
        void BeforeAttach(CInstCustom&) override
        {
            // An executable has no host: its sound goes through the schematic's own audio
            // devices, which a host output would displace as the engine's main output.
            if (GetRunMode() != kRunModeExecutable)
                core.LinkHostBuses();
        }
        void BeforeCompile(CInstCustom&) override
        {
            IPluginEngineServices& engine = PluginEngine();
            engine.PurgeUnusedBitmaps(core.m_synth.get());
            // The root's slot was filled by ReadComponentPaths in AfterRoot. Without a manager
            // m_presetManager stays null and no parameters are numbered.
            core.m_presetManager = engine.PresetManagerInSlot(core.m_root->GetPresetManager());
            if (core.m_presetManager)
                engine.NumberParameters(core.m_presetManager);
        }
        CPluginCore& core;
    };

    // The archive is read strictly in order: this head, the bitmap pool, the root module, then the
    // component paths. A head that throws leaves before any setting is touched.
    const ProductHead head = ReadProductHead(ar);
    const bool noCacheBefore = GetNoWaveTableFiles();
    SetNoWaveTableFiles(head.noWaveTableFiles);
    // A schematic that does not read changes nothing of the process.
    const auto refuse = [&] {
        SetNoWaveTableFiles(noCacheBefore);
        // The load can fail before there is an engine, and then there is no registry to put the
        // mode back into.
        if (m_synth)
            m_synth->GetRegistry()->SetTriggerLimitMode(m_triggerLimitModeBefore);
        m_root = nullptr;
    };
    try {
        PluginEngine().SetCodeMemorySize(head.codeMemorySize);
        GetOptions().rubyTimeout = head.rubyTimeout;

        m_synth = std::make_unique<CSynth>(static_cast<SynthOwnerInterface*>(this));
        CSynth& synth = *m_synth;
        synth.SetLoadedByPluginShell(true);
        // The engine's device paths open nothing in the plug-ins without the device switch.
        synth.SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
        // Noted before the load receives the head's mode, so that refuse can restore it.
        m_triggerLimitModeBefore = synth.GetRegistry()->GetTriggerLimitMode();
        synth.GetTopModule()->SetZoom(head.zoom);
        PluginEngine().LoadBitmapPool(&synth, ar);
        synth.GetRegistry()->CopyEmbeddedLibraries(GetEmbeddedLibraryMap());

        SchematicLoadSettings settings;
        settings.plugin = this;
        settings.baseFolder = GetModulePath();
        settings.triggerLimitMode = head.triggerLimitMode;
        settings.rootInTopModule = true;
        Steps steps(*this);
        settings.steps = &steps;
        CString error;
        // A load that answers false is turned into an exception, so it takes the same way through
        // refuse as one that throws.
        if (!LoadSchematic(synth, ar, kSchematicFileVersion, settings, &error))
            throw std::runtime_error(error.GetString());
    } catch (...) {
        refuse();
        throw;
    }
}

// A stored path of child indices from the root module; null when it is empty or reaches
// nothing.
CInst* CPluginCore::ReadPath(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    if (count <= 0)
        return nullptr;
    // The count comes from the file, so it is checked against the archive before it sizes the
    // vector.
    ar.CheckCountFits(ULONGLONG(count), 4);
    // ResolvePath takes the length in front of the indices: a stored 2, 0, 3 becomes the path {2,
    // 0, 3}, child 0 of the root and then child 3 of that.
    std::vector<int32_t> path(size_t(count) + 1);
    path[0] = count;
    for (INT i = 1; i <= count; ++i)
        ar >> path[size_t(i)];
    CInstHandle reached;
    CInstHandle::ResolvePath(reached, CInstHandle(m_root), path.data());
    return reached.Get();
}

void CPluginCore::ReadComponentPaths(CArchive& ar)
{
    // The manager's path comes first and the delay compensation's second. An empty path still
    // consumes its count, so the second read starts in the right place. A component of the wrong
    // type brings a message, and the load goes on.
    if (CInst* manager = ReadPath(ar)) {
        if (manager->GetTypeId() != kPresetManagerTypeId)
            AfxMessageBox("Could not find preset manager", MB_OK);
        else if (CInstPresetManager* found = PluginEngine().AsPresetManager(manager))
            m_root->SetPresetManager(PluginEngine().PresetSlotOf(found));
    }
    if (CInst* delay = ReadPath(ar)) {
        if (delay->GetTypeId() == kDelayCompensationTypeId)
            m_latency.store(PluginEngine().GetDelayCompensationLatency(delay));
        else
            AfxMessageBox("Could not find delay compensation", MB_OK);
    }
}

// Stream connectors of the root become Mono channels; Mono and Midi connectors become
// host channels and MIDI ends named by the module's boundary components.
void CPluginCore::LinkHostBuses()
{
    IPluginEngineServices& engine = PluginEngine();
    CSynth* synth = m_synth.get();
    for (int j = 0; j < m_root->GetInputCount(); ++j) {
        if (m_root->GetInputConnector(int16_t(j))->GetType() == ctStream)
            m_root->SetInputType(j, ctMono);
        // Read again after the change above, so a former Stream connector takes the Mono branch.
        // Connectors of other types get no host link, but j still counts them: Mono, other, Mono
        // links 0 and 2.
        const int type = m_root->GetInputConnector(int16_t(j))->GetType();
        const CString name = ConnectorName(m_root->GetModuleInput(j));
        if (type == ctMono)
            engine.LinkHostAudioInput(synth, m_root, j, name);
        else if (type == ctMidi)
            engine.LinkHostMidiInput(synth, m_root, j, name);
    }
    // Outputs follow the same steps as the inputs, with the names taken from the module's output
    // components.
    for (int j = 0; j < m_root->GetOutputCount(); ++j) {
        if (m_root->GetOutputConnector(int16_t(j))->GetType() == ctStream)
            m_root->SetOutputType(j, ctMono);
        const int type = m_root->GetOutputConnector(int16_t(j))->GetType();
        const CString name = ConnectorName(m_root->GetModuleOutput(j));
        if (type == ctMono)
            engine.LinkHostAudioOutput(synth, m_root, j, name);
        else if (type == ctMidi)
            engine.LinkHostMidiOutput(synth, m_root, j, name);
    }
}

// ---- Host channels ----------------------------------------------------------------------

void CPluginCore::NarrowHostChannels(int inputs, int outputs)
{
    EngineLockScope lock;
    PluginEngine().SetHostInputChannelCount(m_synth.get(), inputs);
    // Clamping to the present count means the channels can only shrink: 8 narrowed to 2 stays 2
    // when 6 is asked for later, and a negative count becomes 0.
    m_inputChannels = std::clamp(inputs, 0, m_inputChannels);
    m_outputChannels = std::clamp(outputs, 0, m_outputChannels);
}

CString CPluginCore::InputChannelName(int channel)
{
    return PluginEngine().GetInputBusName(m_synth.get(), channel);
}

CString CPluginCore::OutputChannelName(int channel)
{
    return PluginEngine().GetOutputBusName(m_synth.get(), channel);
}

bool CPluginCore::HasMidiInput()
{
    return PluginEngine().HasHostMidiInput(m_synth.get());
}

CString CPluginCore::MidiInputName()
{
    return PluginEngine().GetMidiInName(m_synth.get());
}

CString CPluginCore::MidiOutputName()
{
    return PluginEngine().GetMidiOutName(m_synth.get());
}

// ---- The engine's calls that need no host thread -------------------------------------------

int CPluginCore::GetPluginVersion()
{
    return GetPluginInfo().m_version;
}

// The message is converted to a small value before it is queued, so the queue keeps no pointer to
// it. HostMidiFrom is virtual, so a format can change which messages pass and in what form.
void CPluginCore::SendMidi(CMidiMessage* message)
{
    PluginMidiEvent event;
    if (!message || !m_hasMidiOut || !HostMidiFrom(*message, event))
        return;
    m_midiOut.Push(event);
}

void CPluginCore::DeliverHostMidi(CMidiMessage& message)
{
    // Without an engine the message is dropped.
    if (m_synth)
        PluginEngine().ReceiveHostMidi(m_synth.get(), message);
}

bool CPluginCore::ToHostMidi(const CMidiMessage& message, PluginMidiEvent& event)
{
    // Other statuses, pitch bend (224) for one, are refused before event is written, so the
    // caller's event stays as it was.
    if (message.m_status != 128 && message.m_status != 144 && message.m_status != 176)
        return false;
    event.status = uint8_t(message.m_status);
    // Channel 1 becomes 0 and 16 becomes 15. Zero or a negative channel gives 0, and the mask
    // wraps larger ones, so 17 becomes 0.
    event.channel = uint8_t(message.m_channel > 0 ? (message.m_channel - 1) & 0x0F : 0);
    event.data1 = uint8_t(message.m_data1);
    event.data2 = uint8_t(message.m_data2);
    return true;
}
