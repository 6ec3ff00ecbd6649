/*
 * Links five preset storages (text out, text in, show order, save and load) to the same named
 * components, so that what one writes another can read back. PresetRig does all the wiring and
 * needs no test framework, so a fuzz target can hold one by itself; PresetTextBench only joins it
 * to a test fixture. A test adds inputs, fires a trigger, then looks at the counters or compares
 * two snapshots.
 */
#pragma once
// The preset text and file components over a float "Cutoff" and a float array "Curve" of
// three programs (and, when a test adds it, a string "Label"), on the test catalogue with
// the connectors of the real types; counters on the components' triggers.
#include "catalogue/types/ConnectorType.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetFloatArray.h"
#include "shell/presets/CInstPresetFromPlainText.h"
#include "shell/presets/CInstPresetLoad.h"
#include "shell/presets/CInstPresetSave.h"
#include "shell/presets/CInstPresetShowOrder.h"
#include "shell/presets/CInstPresetString.h"
#include "shell/presets/CInstPresetToPlainText.h"
#include "tests/shell/presets/PresetBench.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

namespace preset_test {

constexpr int kFromText = 1159, kToText = 1160, kShowOrder = 1161, kLoad = 1163, kSave = 1164;
constexpr int kText = 9101, kFlag = 9102, kNumber = 9103;

// Every stored value and name of the fixture's components, to show that nothing changed.
struct PresetSnapshot {
    CInstPresetFloat::Values cutoff;
    CInstPresetFloatArray::Values curve;
    CInstPresetString::Values label;
    bool operator==(const PresetSnapshot& other) const
    {
        // Floats are compared without tolerance, since a refused load must leave the very same
        // numbers. The live values count too, so a load that touched only those is still seen.
        return cutoff.stored == other.cutoff.stored && cutoff.live == other.cutoff.live &&
               curve.stored == other.curve.stored && curve.live == other.curve.live &&
               label.stored == other.label.stored && label.live == other.label.live;
    }
};

struct PresetRig {
    PresetRig()
    {
        TestCatalogue& c = bench.Catalogue();
        DefinePresetTypes(c);
        c.Define(kToText, {ctString, ctBoolean, ctTrigger}, {ctPreset, ctString, ctTrigger});
        c.Define(kFromText, {ctString, ctInt, ctBoolean, ctTrigger},
                 {ctPreset, ctString, ctTrigger, ctTrigger});
        c.Define(kShowOrder, {ctBoolean, ctTrigger}, {ctPreset, ctString});
        c.Define(kLoad, {ctString, ctInt, ctBoolean, ctString, ctInt, ctInt, ctTrigger},
                 {ctPreset, ctString, ctTrigger, ctTrigger, ctInt});
        c.Define(kSave, {ctString, ctString, ctBoolean, ctString, ctInt, ctTrigger},
                 {ctPreset, ctTrigger, ctTrigger});
        c.Define(kCounter, {ctTrigger}, {});
        c.Define(kText, {}, {ctString});
        c.Define(kFlag, {}, {ctBoolean});
        c.Define(kNumber, {}, {ctInt});

        // The five storages must exist before the first Attach, which links whatever these
        // pointers hold at that moment.
        toText = bench.Make<CInstPresetToPlainText>(kToText);
        fromText = bench.Make<CInstPresetFromPlainText>(kFromText);
        showOrder = bench.Make<CInstPresetShowOrder>(kShowOrder);
        save = bench.Make<CInstPresetSave>(kSave);
        load = bench.Make<CInstPresetLoad>(kLoad);
        cutoff = bench.Make<CInstPresetFloat>(kFloat);
        curve = bench.Make<CInstPresetFloatArray>(kArray);
        Name(cutoff, 2, "Cutoff");
        Name(curve, 4, "Curve");
        Attach(cutoff);
        Attach(curve);
        // Each live value equals the first program's stored one, so the rig starts out as if that
        // program were selected.
        cutoff->AdoptValues({0.5f, {0.5f, 0.25f, 1.0f}});
        curve->AdoptValues({{0.1f, 0.2f}, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}});
        for (int i = 0; i < 4; ++i) {
            succeeded[i] = bench.Make<CCounterInst>(kCounter);
            refused[i] = bench.Make<CCounterInst>(kCounter);
        }
        // Pair 0 counts for the text reader, 1 for the loader and 2 for the saver. The saver has
        // no string output before its triggers, so they are outputs 1 and 2 instead of 2 and 3.
        Link(fromText, 2, succeeded[0], 0);
        Link(fromText, 3, refused[0], 0);
        Link(load, 2, succeeded[1], 0);
        Link(load, 3, refused[1], 0);
        Link(save, 1, succeeded[2], 0);
        Link(save, 2, refused[2], 0);
    }

    std::vector<CInst*> Storages() { return {toText, fromText, showOrder, save, load}; }
    void Attach(CInst* component)
    {
        // Input 0 of the component takes a link from each storage, so all five know the same
        // components, linked in the same order.
        for (CInst* storage : Storages())
            Link(storage, 0, component, 0);
    }
    void Name(CInst* component, int input, const char* name)
    {
        // Each name has a source of its own, filled before it is linked so that the component
        // never sees it empty.
        CValueInst* text = Value(kText);
        text->stringValue = name;
        Link(text, 0, component, input);
    }
    CValueInst* Value(int type) { return bench.Make<CValueInst>(type); }
    CInstPresetString* AddLabel()
    {
        // Until this runs, label is null and the rig has two components. Call it once per rig: a
        // second call would attach another component named "Label", and the pointer would follow
        // only the new one.
        label = bench.Make<CInstPresetString>(kString);
        Name(label, 2, "Label");
        Attach(label);
        label->AdoptValues({"x", {"x", "y", "z"}});
        return label;
    }
    // A value source on an input of a component.
    CValueInst* Input(CInst* component, int input, int type)
    {
        // The type must match the input's connector: kText for a string, kFlag for a boolean,
        // kNumber for an integer. The source is returned so that a test can set its value
        // afterwards.
        CValueInst* value = Value(type);
        Link(value, 0, component, input);
        return value;
    }
    void Trigger(CInst* component, int input)
    {
        // Calls the input directly, with no source linked, and asks for an id on each call. The
        // trigger is the last input of each storage, for example 2 on toText, 3 on fromText and 6
        // on load.
        component->L2R_TriggerId(component->NextTriggerId(), int16_t(input));
    }
    PresetSnapshot Snapshot() const
    {
        // Without a label the default values stand in, so two such snapshots still compare equal.
        // Add the label before the first snapshot, or the two will differ for that reason alone.
        return {cutoff->GetValues(), curve->GetValues(),
                label ? label->GetValues() : CInstPresetString::Values()};
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    CInstPresetToPlainText* toText = nullptr;
    CInstPresetFromPlainText* fromText = nullptr;
    CInstPresetShowOrder* showOrder = nullptr;
    CInstPresetSave* save = nullptr;
    CInstPresetLoad* load = nullptr;
    CInstPresetFloat* cutoff = nullptr;
    CInstPresetFloatArray* curve = nullptr;
    CInstPresetString* label = nullptr;
    CCounterInst* succeeded[4] = {};
    CCounterInst* refused[4] = {};
};

class PresetTextBench : public ::testing::Test, public PresetRig {};

} // namespace preset_test
