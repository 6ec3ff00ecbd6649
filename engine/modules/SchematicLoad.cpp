#include "engine/modules/SchematicLoad.h"

#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/synth/EngineSeams.h"
#include "engine/modules/ModuleContents.h"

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
          triggerLimitMode(s.GetRegistry()->GetTriggerLimitMode()), version(s.m_version)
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
        synth.m_version = version;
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
    uint16_t version;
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
// engine's top module untouched. A product's root is a module whatever its stored type
// says; a schematic the editor saved must begin with one.
std::unique_ptr<CInstCustom> ReadRoot(CSynth& synth, CArchive& ar, int16_t fileVersion,
                                      bool rootInTopModule)
{
    SHORT typeId = 0;
    ar >> typeId;
    if (!rootInTopModule && typeId != kModuleTypeId)
        throw std::runtime_error("Schematic Load: the schematic does not begin with a module");
    CInstCustom* top = synth.GetTopModule();
    auto root = rootInTopModule
                    ? std::make_unique<CInstCustom>(0, &synth, top, 10, 10)
                    : std::make_unique<CInstCustom>(0, &synth, nullptr, top ? top->GetX() : 10,
                                                    top ? top->GetY() : 10);
    root->Load(ar, fileVersion);
    return root;
}

// The root in its place; the top module it replaces is kept until the load is done.
CInstCustom* InstallRoot(CSynth& synth, std::unique_ptr<CInstCustom> root, bool rootInTopModule,
                         std::unique_ptr<CInstCustom>& replaced)
{
    CInstCustom* installed = root.get();
    if (rootInTopModule) {
        synth.GetTopModule()->GetContents().AddComponent(root.release());
        return installed;
    }
    replaced.reset(synth.m_topModule);
    synth.m_topModule = root.release();
    synth.m_viewedModule = synth.m_topModule;
    return installed;
}

// A load refused after the root was in place: the engine gets its top module back.
void RemoveRoot(CSynth& synth, CInstCustom* root, bool rootInTopModule,
                std::unique_ptr<CInstCustom>& replaced)
{
    if (rootInTopModule) {
        synth.GetTopModule()->GetContents().RemoveComponent(root);
        delete root;
        return;
    }
    // Once the old top module is gone an empty one takes the place of the refused root.
    synth.m_topModule = replaced ? replaced.release() : new CInstCustom(0, &synth, nullptr, 10, 10);
    synth.m_viewedModule = synth.m_topModule;
    delete root;
}

CString ReasonOf(const std::exception& e)
{
    return CString(e.what());
}

} // namespace

CInstCustom* LoadSchematic(CSynth& synth, CArchive& ar, int16_t fileVersion,
                           const SchematicLoadSettings& settings, CString* error)
{
    EngineLoadState before(synth);
    std::list<CInst*> earlier;
    earlier.swap(synth.m_newInstances);
    BeginLoad(synth, settings);
    synth.m_version = uint16_t(fileVersion);
    CInstCustom* installed = nullptr;
    std::unique_ptr<CInstCustom> replaced;
    // The components read so far go with their root; none of them is attached.
    const auto fail = [&](const CString& reason) -> CInstCustom* {
        if (error)
            *error = reason;
        if (installed)
            RemoveRoot(synth, installed, settings.rootInTopModule, replaced);
        synth.m_newInstances.swap(earlier);
        before.Restore();
        return nullptr;
    };
    ISchematicLoadSteps none;
    ISchematicLoadSteps& steps = settings.steps ? *settings.steps : none;
    try {
        installed = InstallRoot(synth, ReadRoot(synth, ar, fileVersion, settings.rootInTopModule),
                                settings.rootInTopModule, replaced);
        steps.AfterRoot(*installed, ar);
        // The replaced top module goes before the wireless outputs relink, so that only
        // the new schematic's outputs are walked.
        replaced.reset();
        // Still loading: the stored links come back without a match test, before the
        // attached components push their values across them.
        synth.RelinkWirelessOutputs();
        steps.BeforeAttach(*installed);
    } catch (const std::exception& e) {
        return fail(ReasonOf(e));
    } catch (...) {
        return fail("Schematic Load: the schematic could not be read");
    }
    synth.AttachNewInstances();
    synth.m_newInstances.clear();
    synth.m_loading = false;
    synth.GetRegistry()->m_loading = false;
    synth.m_loaded = true;
    steps.BeforeCompile(*installed);
    synth.m_compileSuspended = false;
    synth.Recompile(true);
    // The loaded selectors own their entries again: their ports open once more.
    synth.ReopenMidiDevices();
    synth.NotifyAfterLoad();
    --synth.m_suspendCount;
    return installed;
}
