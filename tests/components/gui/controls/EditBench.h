#pragma once
// An engine with the edit component's types (the current ids and the old ones), a Float
// source and a probe that counts the triggers at its input.
#include "components/gui/controls/CInstAllEdit.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <initializer_list>
#include <utility>

constexpr int kFloatSource = 9301;
constexpr int kProbe = 9302; // counts the triggers at its input

class EditBench : public ModuleBench {
public:
    EditBench()
    {
        for (auto [id, type] : std::initializer_list<std::pair<int, int>>{
                 {11, ctFloat}, {29, ctInt}, {88, ctString}, {406, ctBoolean},
                 {117, ctString}, {118, ctFloat}, {119, ctInt}}) {
            Catalogue().Define(id, {type}, {type});
            Catalogue().Register<CInstAllEdit>(id);
        }
        Catalogue().Define(kFloatSource, {}, {ctFloat});
        Catalogue().Register<CValueInst>(kFloatSource);
        Catalogue().Define(kProbe, {ctTrigger}, {});
        Catalogue().Register<CProbeInst>(kProbe);
    }
    CInstAllEdit* Edit(int typeId, int x = 0, int y = 0) { return Create<CInstAllEdit>(typeId, nullptr, x, y); }
};
