#pragma once
// What the tests and the benchmark of properties modules share: property controls with
// their flag on, and the whole build's component classes behind a bench, so that the
// controls and the built-in bodies they load are the real ones.
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "components/gui/controls/CInstIndexSelector.h"
#include "tests/support/EngineBench.h"

#include <mutex>
#include <vector>

// A property control whose flag is turned on as a stored one would be, with a relink.
template <class Base> class CFlagged : public Base {
public:
    using Base::Base;
    void TurnOn() { this->AdoptProperties({true, this->MakeRelink()}, false); }
};

// The whole build's classes and catalogue, installed once before any bench, so a bench can
// hand the types of the controls and of their bodies' components on to them.
struct BuildClasses {
    BuildClasses()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            RegisterAllComponentClasses();
            InstallComponentCatalogue();
        });
    }
};

// The controls' own types.
constexpr int kFloatEdit = 11, kIntEdit = 29, kStringEdit = 88, kBooleanEdit = 406, kColour = 403,
              kPushButton = 17, kSelector = 408;

// The controls' types and every type the five bodies are made of, from the whole build.
inline void UseBuildClasses(TestCatalogue& catalogue)
{
    catalogue.ForwardToInstalled({kFloatEdit, kIntEdit, kStringEdit, kBooleanEdit, kColour, kPushButton, kSelector,
                                  54, 65, 89, 96, 171, 193, 218, 237, 256, 401, 402, 420});
}

// The index selector keeps its flag after its size and index.
inline void TurnOnSelector(CInstIndexSelector& selector)
{
    std::vector<BYTE> stored(12, 0); // width 0, height 0, index 0
    stored.insert(stored.end(), {1, 0});
    ReadArchive(stored, [&](CArchive& ar) { selector.LoadBin(ar, 157); });
}
