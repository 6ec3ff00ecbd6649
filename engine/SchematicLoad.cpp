#include "engine/SchematicLoad.h"

#include "engine/CEngineRegistry.h"
#include "engine/CInstCustom.h"
#include "engine/CSynth.h"
#include "engine/EngineSeams.h"

#include <exception>
#include <list>
#include <memory>
#include <stdexcept>

namespace {

constexpr SHORT kModuleTypeId = 1;

// What the load changes on the engine before the root module is read, kept to be put
// back when the read fails.
struct EngineLoadState {
    explicit EngineLoadState(CSynth& s)
        : synth(s), plugin(s.m_vstPlugin), compileSuspended(s.m_compileSuspended),
          suspendCount(s.m_suspendCount), loaded(s.m_loaded), baseFolder(s.m_baseFolder),
          loading(s.m_loading), registryLoading(s.GetRegistry()->m_loading),
          triggerLimitMode(s.GetRegistry()->GetTriggerLimitMode())
    {
    }

    void Restore()
    {
        synth.m_vstPlugin = plugin;
        synth.m_compileSuspended = compileSuspended;
        synth.m_suspendCount = suspendCount;
        synth.m_loaded = loaded;
        synth.m_baseFolder = baseFolder;
        synth.m_loading = loading;
        synth.GetRegistry()->m_loading = registryLoading;
        synth.GetRegistry()->SetTriggerLimitMode(triggerLimitMode);
    }

    CSynth& synth;
    IVstPlugin* plugin;
    bool compileSuspended;
    int suspendCount;
    bool loaded;
    CString baseFolder;
    bool loading;
    bool registryLoading;
    int triggerLimitMode;
};

void BeginLoad(CSynth& synth, const SchematicLoadSettings& settings)
{
    synth.m_vstPlugin = settings.plugin;
    synth.m_compileSuspended = true;
    ++synth.m_suspendCount;
    synth.m_loaded = false;
    synth.m_baseFolder = settings.baseFolder;
    synth.GetRegistry()->SetTriggerLimitMode(settings.triggerLimitMode);
    synth.m_loading = true;
    synth.GetRegistry()->m_loading = true;
}

// The root module, read into a module of its own so that a failed read leaves the
// engine's top module untouched.
std::unique_ptr<CInstCustom> ReadRoot(CSynth& synth, CArchive& ar, int16_t fileVersion)
{
    SHORT typeId = 0;
    ar >> typeId;
    if (typeId != kModuleTypeId)
        throw std::runtime_error("Schematic Load: the schematic does not begin with a module");
    CInstCustom* top = synth.GetTopModule();
    auto root = std::make_unique<CInstCustom>(0, &synth, nullptr, top ? top->GetX() : 10,
                                              top ? top->GetY() : 10);
    root->Load(ar, fileVersion);
    return root;
}

void InstallRoot(CSynth& synth, std::unique_ptr<CInstCustom> root)
{
    CInstCustom* old = synth.m_topModule;
    synth.m_topModule = root.release();
    synth.m_viewedModule = synth.m_topModule;
    delete old;
}

CString ReasonOf(const std::exception& e)
{
    return CString(e.what());
}

} // namespace

bool LoadSchematic(CSynth& synth, CArchive& ar, int16_t fileVersion,
                   const SchematicLoadSettings& settings, CString* error)
{
    EngineLoadState before(synth);
    std::list<CInst*> earlier;
    earlier.swap(synth.m_newInstances);
    BeginLoad(synth, settings);
    // The components read so far have gone with their root; none of them is attached.
    const auto fail = [&](const CString& reason) {
        if (error)
            *error = reason;
        synth.m_newInstances.swap(earlier);
        before.Restore();
        return false;
    };
    std::unique_ptr<CInstCustom> root;
    try {
        root = ReadRoot(synth, ar, fileVersion);
    } catch (const std::exception& e) {
        return fail(ReasonOf(e));
    } catch (...) {
        return fail("Schematic Load: the schematic could not be read");
    }
    InstallRoot(synth, std::move(root));
    // Still loading: the stored links come back without a match test, before the
    // attached components push their values across them.
    synth.RelinkWirelessOutputs();
    synth.AttachNewInstances();
    synth.m_newInstances.clear();
    synth.m_loading = false;
    synth.GetRegistry()->m_loading = false;
    synth.m_loaded = true;
    synth.m_compileSuspended = false;
    SchematicRecompile(&synth);
    SchematicNotifyAfterLoad(&synth);
    --synth.m_suspendCount;
    return true;
}
