// A product's module switched between its front and properties panels on the UI side
// while host automation, on the audio thread under the engine lock, drives a flagged
// Float edit through the preset value linked to its input: the edit's properties module
// is made and deleted meanwhile, and no value sent to it meets one half made or deleted.
#include "ProductBundle.h"

#include "components/gui/controls/CInstAllEdit.h"
#include "components/shared/properties/CInstAllInProp.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/UiLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;

constexpr int kSwitches = 200;

// A Float edit whose properties flag is on, as a stored one would be.
class CFlaggedEdit : public CInstAllEdit {
public:
    using CInstAllEdit::CInstAllEdit;
    void TurnOn() { AdoptProperties({true, MakeRelink()}, false); }
};

// What the properties module's value input reads of the owner; negative without one.
float ShownValue(CInstAllEdit& edit)
{
    CPropertiesRelink* relink = edit.GetRelink();
    CInstCustom* module = relink ? relink->GetModule() : nullptr;
    if (!module)
        return -1.0f;
    for (CInst* component : module->GetContents().GetComponents())
        if (auto* input = dynamic_cast<CInstAllInProp*>(component); input && input->GetInIndex() == 0)
            return input->R2L_GetFloat(edit.NextTriggerId(), 0);
    return -2.0f;
}

// The automated values, one per point.
float PointValue(int point) { return float(point % 100) / 4.0f; }

TEST(HostPropertiesConcurrency, PanelSwitchesWhileHostAutomationDrivesAFlaggedEditThroughAPreset)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    product.Make(root, CInstModuleGui::kFrontPanelTypeId, 30, 20);
    root->ShowPropertiesPrefab();
    auto* edit = new CFlaggedEdit(11, &product.synth, root, 20, 30);
    root->GetContents().AddComponent(edit);
    edit->TurnOn();
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 10));
    name->AdoptValues({"Cutoff", {"Cutoff"}});
    auto* preset = static_cast<CInstPresetFloat*>(product.Make(root, 189, 10, 30));
    root->AddLink(manager, 0, preset, 0);
    root->AddLink(name, 0, preset, 2);
    root->AddLink(preset, 0, edit, 0);

    std::atomic<bool> switched{false};
    std::promise<void> started;
    std::future<void> running = started.get_future();
    int points = 0;
    std::thread audio([&] {
        // Each point as a block applies it: under the engine lock, and what it triggers runs there.
        for (; !switched.load() || points < 2; ++points) {
            {
                EngineLockScope lock;
                preset->SetFromHost(0, PointValue(points + 1));
            }
            if (points == 0)
                started.set_value();
        }
    });
    running.wait();
    int failedAt = -1;
    {
        UiLockGuard ui;
        for (int i = 0; i < kSwitches && failedAt < 0; ++i) {
            root->ShowPropertiesPanel();
            const bool built = root->IsPropertiesGuiShown() && edit->GetRelink() && edit->GetRelink()->GetModule();
            root->ShowFrontPanel();
            if (!built || edit->GetRelink()->GetModule())
                failedAt = i;
        }
    }
    switched = true;
    audio.join();
    EXPECT_EQ(failedAt, -1) << "the properties module was not built and deleted at that switch";

    // The panel, shown again, reads the last value the host set.
    UiLockGuard ui;
    const float last = PointValue(points);
    EXPECT_EQ(edit->R2L_GetFloat(edit->NextTriggerId(), 0), last);
    root->ShowPropertiesPanel();
    EXPECT_EQ(ShownValue(*edit), last);
    root->ShowFrontPanel();
}

#endif

} // namespace
