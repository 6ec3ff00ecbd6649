#include "engine/synth/SchematicLoad.h"

#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/modules/ModuleContents.h"

#include <cassert>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

constexpr SHORT kModuleTypeId = 1;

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
    replaced = synth.ReplaceTopModule(std::move(root));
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
    // Once the old top module is gone an empty one takes the place of the refused root,
    // which the engine hands back (it is the top module) to be deleted here.
    std::unique_ptr<CInstCustom> back =
        replaced ? std::move(replaced) : std::make_unique<CInstCustom>(0, &synth, nullptr, 10, 10);
    std::unique_ptr<CInstCustom> refused = synth.ReplaceTopModule(std::move(back));
    assert(refused.get() == root);
}

CString ReasonOf(const std::exception& e)
{
    return CString(e.what());
}

} // namespace

CInstCustom* LoadSchematic(CSynth& synth, CArchive& ar, int16_t fileVersion,
                           const SchematicLoadSettings& settings, CString* error)
{
    CSynth::LoadState before = synth.BeginLoad(settings.plugin, settings.baseFolder,
                                               settings.triggerLimitMode, uint16_t(fileVersion));
    CInstCustom* installed = nullptr;
    std::unique_ptr<CInstCustom> replaced;
    // The components read so far go with their root; none of them is attached.
    const auto fail = [&](const CString& reason) -> CInstCustom* {
        if (error)
            *error = reason;
        if (installed)
            RemoveRoot(synth, installed, settings.rootInTopModule, replaced);
        synth.RestoreAfterFailedLoad(before);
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
    synth.EndLoadRead();
    steps.BeforeCompile(*installed);
    synth.EndLoad();
    return installed;
}
