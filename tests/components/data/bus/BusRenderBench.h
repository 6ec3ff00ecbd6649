#pragma once
// The render tests' engine with the bus group's and bus end's rows, a text source for the
// member names and the editor's way of linking.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CLink.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

class BusRenderBench : public RenderBench {
public:
    static constexpr int kGroup = 134;
    static constexpr int kEnd = 200;
    static constexpr int kText = 970;

    BusRenderBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kGroup, {{ctString, "", 0, 3}}, {{ctBus, "", 6, 3}}).SetBounds(Gdiplus::RectF(-1, 0, 8, 7));
        c.Define(kEnd, {{ctString, "", 0, 3}, {ctBus, "", 0, 5}}, {}).SetBounds(Gdiplus::RectF(-1, 0, 8, 7));
        c.Define(kText, {}, {ctString});
    }
    // A link as the editor makes it: both ends hear that their links changed.
    void Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
    }
    // A bus component whose names input is fed by a text source, triggered once.
    template <class T> T* Named(int type, const char* names, CValueInst** textOut = nullptr)
    {
        auto* text = bench.Make<CValueInst>(kText);
        text->stringValue = names;
        auto* component = bench.Make<T>(type);
        Connect(text, 0, component, 0);
        component->L2R_TriggerId(component->NextTriggerId(), 0);
        if (textOut)
            *textOut = text;
        return component;
    }

    ScopedRunMode mode{kRunModeVst3};
};
