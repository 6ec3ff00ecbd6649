#pragma once
// The render tests' engine with the routing components' rows (connectors at y 3 + 2k),
// text and index sources, and the host's two inputs and two outputs.
#include "components/logic/CInstModMatrix.h"
#include "engine/protocol/CLink.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

class RoutingRenderBench : public RenderBench {
public:
    static constexpr int kMultiplexer = 149;
    static constexpr int kSelector = 137;
    static constexpr int kMatrix = 541;
    static constexpr int kTextSource = 970;
    static constexpr int kIntSource = 971;

    RoutingRenderBench()
    {
        TestCatalogue& c = bench.Catalogue();
        for (int id : {kMultiplexer, kSelector})
            c.Define(id, {{ctInt, "", 0, 3}, {ctTemplate, "", 0, 5}}, {{ctTemplate, "", 6, 3}});
        c.Define(kMatrix, {{ctString, "", 0, 3}, {ctTemplate, "", 0, 5}}, {{ctTemplate, "", 6, 3}});
        c.Define(kTextSource, {}, {ctString});
        c.Define(kIntSource, {}, {ctInt});
        MakeEndPoints(2, 2);
    }
    // A link as the editor makes it: both ends hear that their links changed.
    void Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
    }

    // A matrix routed by the text component, fed by both host inputs and feeding both host
    // outputs, compiled.
    CInstModMatrix* StereoMatrix(CInst* text)
    {
        auto* matrix = bench.Make<CInstModMatrix>(kMatrix);
        Connect(text, 0, matrix, 0);
        Connect(hostIn, 0, matrix, 1);
        Connect(hostIn, 1, matrix, 2);
        Connect(matrix, 0, hostOut, 0);
        Connect(matrix, 1, hostOut, 1);
        Synth().Recompile(true);
        return matrix;
    }

    ScopedRunMode mode{kRunModeVst3};
};
