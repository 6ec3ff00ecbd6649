// The plug-in object's construction from the process-wide schematic, its destruction,
// and the engine's calls to it.
#include "shell/plugin/CVst3Synth.h"

#include "codegen/asm/WaveTables.h"
#include "devices/CMidiMessage.h"
#include "editor/CInstHandle.h"
#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CEngineRegistry.h"
#include "engine/CInstAllIn.h"
#include "engine/CInstAllOut.h"
#include "engine/CInstCustom.h"
#include "engine/EngineLock.h"
#include "engine/EngineSeams.h"
#include "engine/ModuleContents.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/DebugLog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiLock.h"
#include "shell/COptions.h"
#include "shell/CSchematicArchive.h"
#include "shell/Files.h"
#include "shell/ModulePath.h"
#include "shell/PluginStartup.h"
#include "shell/StringUtils.h"
#include "shell/plugin/Vst3EngineServices.h"
#include "toolbox/ModuleTree.h"
#include "toolbox/Vst3StreamWriter.h"

#include <catalogue/types/ConnectorType.h>

#include <mutex>

namespace {

constexpr int16_t kSchematicFileVersion = 157;

// The bytes of the process-wide schematic file. Instances on several threads each read
// a copy of their own: the shared file has one position.
std::vector<BYTE> SchematicBytes()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    CMemFile* file = GetSchematicMemoryFile();
    if (!file)
        throw CArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> bytes(size_t(file->GetLength()));
    file->SeekToBegin();
    if (!bytes.empty() && file->Read(bytes.data(), UINT(bytes.size())) != bytes.size())
        throw CArchiveException(CArchiveException::endOfFile);
    file->SeekToBegin();
    return bytes;
}

CString ConnectorName(const CInst* boundary)
{
    return boundary ? boundary->GetName() : CString();
}

} // namespace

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

CVst3Synth::CVst3Synth() = default;

CVst3Synth::~CVst3Synth()
{
    UiLockGuard uiLock;
    std::unique_ptr<CSynth> synth;
    {
        EngineLockScope lock;
        synth = std::move(m_synth);
    }
    synth.reset();
    m_root = nullptr;
}

void CVst3Synth::Build()
{
    std::vector<BYTE> bytes = SchematicBytes();
    CMemFile file(bytes.data(), UINT(bytes.size()));
    if (IsZipStream(&file)) {
        file.SeekToBegin();
        CSchematicArchive container(&file, true);
        LoadSchematic(container.GetArchive());
        container.Close();
    } else {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        LoadSchematic(ar);
        ar.Close();
    }
    LinkHostBuses();
    m_synth->AttachNewInstances();
    m_synth->m_newInstances.clear();
    m_synth->m_loading = false;
    m_synth->m_loaded = true;
    Vst3Engine().PurgeUnusedBitmaps(m_synth.get());
    m_presetManager = m_root->GetPresetManager();
    if (m_presetManager)
        Vst3Engine().NumberParameters(m_presetManager);
    m_synth->m_compileSuspended = false;
    m_synth->Recompile(true);
    SchematicNotifyAfterLoad(m_synth.get());
    --m_synth->m_suspendCount;
    Vst3Engine().ReopenMidiDevices(m_synth.get());
    IVst3EngineServices& engine = Vst3Engine();
    m_inputChannels = std::min(engine.GetPluginInputChannelCount(m_synth.get()), kMaxChannels);
    m_outputChannels = std::min(engine.GetPluginOutputChannelCount(m_synth.get()), kMaxChannels);
    m_hasMidiOut = engine.HasHostMidiOutput(m_synth.get());
}

void CVst3Synth::LoadSchematic(CArchive& ar)
{
    SchematicLoadingScope loading;
    CPluginInfo discarded;
    discarded.Load(ar);
    BYTE noCache = 0;
    ar >> noCache;
    const bool noCacheBefore = GetNoWaveTableFiles();
    SetNoWaveTableFiles(noCache != 0);
    try {
        LoadBody(ar);
    } catch (...) {
        // A schematic that does not read changes nothing of the process.
        SetNoWaveTableFiles(noCacheBefore);
        if (m_synth)
            m_synth->GetRegistry()->SetTriggerLimitMode(m_triggerLimitModeBefore);
        throw;
    }
}

void CVst3Synth::LoadBody(CArchive& ar)
{
    INT codeMemory = 0;
    ar >> codeMemory;
    Vst3Engine().SetCodeMemorySize(codeMemory);
    INT rubyTimeout = 0;
    ar >> rubyTimeout;
    GetOptions().rubyTimeout = rubyTimeout;

    m_synth = std::make_unique<CSynth>(static_cast<SynthOwnerInterface*>(this));
    CSynth& synth = *m_synth;
    m_triggerLimitModeBefore = synth.GetRegistry()->GetTriggerLimitMode();
    synth.m_vstPlugin = this;
    const CPluginInfo& info = GetPluginInfo();
    synth.GetTopModule()->SetZoom(info.m_zoom);
    synth.m_compileSuspended = true;
    ++synth.m_suspendCount;
    synth.m_loaded = false;
    Vst3Engine().LoadBitmapPool(&synth, ar);
    synth.GetRegistry()->CopyEmbeddedLibraries(GetEmbeddedLibraryMap());
    synth.m_baseFolder = GetModulePath();
    synth.GetRegistry()->SetTriggerLimitMode(info.m_triggerLimitMode);
    synth.m_loading = true;
    synth.GetRegistry()->m_loading = true;

    SHORT rootType = 0;
    ar >> rootType;
    // A root that fails to read is not in the top module yet: it goes here, and the
    // components it recorded with it.
    auto root = std::make_unique<CInstCustom>(0, &synth, synth.GetTopModule(), 10, 10);
    try {
        root->Load(ar, kSchematicFileVersion);
    } catch (...) {
        synth.m_newInstances.clear();
        throw;
    }
    m_root = root.get();
    synth.GetTopModule()->GetContents().AddComponent(root.release());
    // The engine goes on collecting new components (the host end points come next) until
    // they are all attached.
    synth.GetRegistry()->m_loading = false;
    ReadComponentPaths(ar);
    Vst3Engine().RelinkWirelessOutputs(&synth);
}

// A stored path of child indices from the root module; null when it is empty or reaches
// nothing.
CInst* CVst3Synth::ReadPath(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    if (count <= 0)
        return nullptr;
    ar.CheckCountFits(ULONGLONG(count), 4);
    std::vector<int32_t> path(size_t(count) + 1);
    path[0] = count;
    for (INT i = 1; i <= count; ++i)
        ar >> path[size_t(i)];
    CInstHandle reached;
    CInstHandle::ResolvePath(reached, CInstHandle(m_root), path.data());
    return reached.Get();
}

void CVst3Synth::ReadComponentPaths(CArchive& ar)
{
    if (CInst* manager = ReadPath(ar)) {
        if (manager->GetTypeId() != kPresetManagerTypeId)
            AfxMessageBox("Could not find preset manager", MB_OK);
        else if (CInstPresetManager* found = Vst3Engine().AsPresetManager(manager))
            m_root->SetPresetManager(found);
    }
    if (CInst* delay = ReadPath(ar)) {
        if (delay->GetTypeId() == kDelayCompensationTypeId)
            m_latency.store(Vst3Engine().GetDelayCompensationLatency(delay));
        else
            AfxMessageBox("Could not find delay compensation", MB_OK);
    }
}

// Stream connectors of the root become Mono channels; Mono and Midi connectors become
// host channels and MIDI ends named by the module's boundary components.
void CVst3Synth::LinkHostBuses()
{
    IVst3EngineServices& engine = Vst3Engine();
    CSynth* synth = m_synth.get();
    for (int j = 0; j < m_root->GetInputCount(); ++j) {
        if (m_root->GetInputConnector(int16_t(j))->GetType() == ctStream)
            m_root->SetInputType(j, ctMono);
        const int type = m_root->GetInputConnector(int16_t(j))->GetType();
        const CString name = ConnectorName(m_root->GetModuleInput(j));
        if (type == ctMono)
            engine.LinkHostAudioInput(synth, m_root, j, name);
        else if (type == ctMidi)
            engine.LinkHostMidiInput(synth, m_root, j, name);
    }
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

CInstPresetManager* CVst3Synth::PresetManager() const
{
    return m_presetManager;
}

// ---- IVstPlugin ------------------------------------------------------------------------

int CVst3Synth::GetPluginVersion()
{
    return GetPluginInfo().m_version;
}

void CVst3Synth::SendMidi(CMidiMessage* message)
{
    vst3::Event event;
    if (!message || !m_hasMidiOut || !ConvertToHostEvent(*message, event))
        return;
    m_midiOut.Push(event);
}

bool CVst3Synth::ConvertToHostEvent(const CMidiMessage& message, vst3::Event& event)
{
    event = vst3::Event();
    event.busIndex = 0;
    event.sampleOffset = 0;
    event.ppqPosition = 0;
    event.flags = vst3::Event::kIsLive;
    const vst3::int16 channel = vst3::int16(message.m_channel > 0 ? (message.m_channel - 1) & 0x0F : 0);
    const float velocity = (float(message.m_data2) - 0.4999999f) / 127.0f;
    switch (message.m_status) {
    case 144:
        event.type = vst3::Event::kNoteOnEvent;
        event.noteOn = {channel, vst3::int16(message.m_data1), 0.0f, velocity, 0, -1};
        return true;
    case 128:
        event.type = vst3::Event::kNoteOffEvent;
        event.noteOff = {channel, vst3::int16(message.m_data1), velocity, -1, 0.0f};
        return true;
    case 176:
        event.type = vst3::Event::kLegacyMIDICCOutEvent;
        event.midiCCOut = {message.m_data1, vst3::int8(channel), vst3::int8(message.m_data2), 0};
        return true;
    default:
        return false;
    }
}
