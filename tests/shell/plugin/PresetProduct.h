/*
 * Adds a small preset setup to a PluginBench's root so that tests can drive host parameters
 * through the real preset components. The constructor must run before the bench writes its stream,
 * since instances are built from that stream. The components in values belong to the schematic
 * being edited, while Values finds their counterparts inside a built instance.
 */
#pragma once
// A product whose preset manager takes its program count from a preset float, with two
// named preset floats the host sees as parameters 0x8000 and 0x8001.
#include "tests/shell/plugin/PluginBench.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstPresetString.h"

#include <vector>

struct PresetProduct {
    static constexpr int kManager = 190, kFloat = 189, kString = 536;

    explicit PresetProduct(PluginBench& bench)
    {
        TestCatalogue& c = bench.Catalogue();
        // The order of the connector types matters, because the wiring below refers to connectors
        // by index.
        c.Define(kManager, {ctInt, ctInt, ctString, ctBoolean, ctTrigger, ctString, ctInt, ctInt,
                            ctInt, ctTrigger, ctTrigger},
                 {ctPreset, ctInt, ctString, ctString, ctTrigger, ctTrigger, ctTrigger, ctTrigger,
                  ctInt});
        c.Define(kFloat, {ctPreset, ctFloat, ctString, ctString, ctString, ctBoolean, ctBoolean,
                          ctFloat, ctBoolean, ctFloat},
                 {ctFloat, ctTrigger, ctTrigger});
        c.Define(kString, {ctPreset, ctString, ctString, ctString, ctFloat, ctBoolean},
                 {ctString, ctTrigger, ctTrigger});
        c.Register<CInstPresetManager>(kManager);
        c.Register<CInstPresetFloat>(kFloat);
        c.Register<CInstPresetString>(kString);

        CInstCustom* root = bench.Root();
        auto* manager = bench.Create<CInstPresetManager>(kManager, root);
        auto* count = bench.Create<CInstPresetFloat>(kFloat, root);
        // The count is stored as a float, 3 for three programs, and goes to the manager's first
        // input, an integer.
        count->AdoptValues({3.0f, {3.0f}});
        Connect(count, 0, manager, 0);
        for (const char* title : {"Cutoff", "Res"}) {
            auto* name = bench.Create<CInstPresetString>(kString, root);
            name->AdoptValues({title, {title}});
            auto* value = bench.Create<CInstPresetFloat>(kFloat, root);
            // A preset string supplies the title at input 2, and the manager's preset output goes
            // to input 0, which ties the float to this manager.
            Connect(name, 0, value, 2);
            Connect(manager, 0, value, 0);
            values.push_back(value);
        }
    }

    // The host parameters' preset floats of an instance, in host order.
    static std::vector<CInstPresetBase*> Values(CVst3Synth* plugin)
    {
        std::vector<CInstPresetBase*> list;
        // The cast is unchecked, so the instance must come from a schematic whose manager is a
        // CInstPresetManager.
        static_cast<CInstPresetManager*>(plugin->GetRootModule()->GetPresetManager())
            ->CollectInStoreOrder(list);
        return list;
    }

    // Edits here do not reach an instance that is already built; use Values for that.
    std::vector<CInstPresetFloat*> values; // in the schematic made here
};
