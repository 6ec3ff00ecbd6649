// The engine's side of a schematic load: the fields a load sets while it reads, the
// top module's replacement, and the engine put back as it was when the read fails.
#include "engine/synth/CSynth.h"

#include "engine/modules/CInstCustom.h"
#include "engine/synth/CEngineRegistry.h"

CSynth::LoadState CSynth::BeginLoad(IVstPlugin* plugin, const CString& schematicPath,
                                    int triggerLimitMode, uint16_t fileVersion)
{
    LoadState before;
    before.m_plugin = m_vstPlugin;
    before.m_compileSuspended = m_compileSuspended;
    before.m_suspendCount = m_suspendCount;
    before.m_loaded = m_loaded;
    before.m_baseFolder = m_baseFolder;
    before.m_loading = m_loading;
    before.m_registryLoading = m_registry->m_loading;
    before.m_triggerLimitMode = m_registry->GetTriggerLimitMode();
    before.m_version = m_version;
    before.m_earlierInstances.swap(m_newInstances);

    m_vstPlugin = plugin;
    m_compileSuspended = true;
    ++m_suspendCount;
    m_loaded = false;
    m_baseFolder = schematicPath;
    m_registry->SetTriggerLimitMode(triggerLimitMode);
    m_loading = true;
    m_registry->m_loading = true;
    m_version = fileVersion;
    return before;
}

std::unique_ptr<CInstCustom> CSynth::ReplaceTopModule(std::unique_ptr<CInstCustom> module)
{
    std::unique_ptr<CInstCustom> replaced(m_topModule);
    m_topModule = module.release();
    m_viewedModule = m_topModule;
    return replaced;
}

void CSynth::RestoreAfterFailedLoad(LoadState& before)
{
    m_newInstances.swap(before.m_earlierInstances);
    m_vstPlugin = before.m_plugin;
    m_compileSuspended = before.m_compileSuspended;
    m_suspendCount = before.m_suspendCount;
    m_loaded = before.m_loaded;
    m_baseFolder = before.m_baseFolder;
    m_loading = before.m_loading;
    m_registry->m_loading = before.m_registryLoading;
    m_registry->SetTriggerLimitMode(before.m_triggerLimitMode);
    m_version = before.m_version;
}

void CSynth::EndLoadRead()
{
    AttachNewInstances();
    m_newInstances.clear();
    m_loading = false;
    m_registry->m_loading = false;
    m_loaded = true;
}

void CSynth::EndLoad()
{
    m_compileSuspended = false;
    Recompile(true);
    // The loaded selectors own their entries again: their ports open once more.
    ReopenMidiDevices();
    NotifyAfterLoad();
    --m_suspendCount;
}
