#pragma once
// The stream bridges in a render bench: their types in its catalogue, and the round trip
// of the host input through a frame bridge into a Ruby component, back into a stream and
// out of the host output (the bench's end points made first).
#include "catalogue/types/ConnectorType.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/bridges/CInstStreamRubyToMono.h"
#include "ruby/bridges/CInstStreamToRuby.h"
#include "tests/devices/host/RenderBench.h"

inline void DefineBridgeTypes(TestCatalogue& c)
{
    c.Define(CInstStreamToRuby::kFrameTypeId, {ctMono}, {ctValue});
    c.Define(CInstStreamToRuby::kRequestTypeId, {ctMono, ctValue}, {ctValue});
    c.Define(CInstStreamRubyToMono::kPlayTypeId, {ctValue}, {ctMono});
    c.Define(CInstStreamRubyToMono::kRequestTypeId, {}, {ctValue});
    c.Define(CInstRubyEdit::kTypeId, {{ctValue, "v"}}, {{ctValue, "o"}});
    c.Register<CInstStreamToRuby>(CInstStreamToRuby::kFrameTypeId);
    c.Register<CInstStreamToRuby>(CInstStreamToRuby::kRequestTypeId);
    c.Register<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
    c.Register<CInstStreamRubyToMono>(CInstStreamRubyToMono::kRequestTypeId);
    c.Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
}

// A Ruby component whose code has run.
inline CInstRubyEdit* MakeRunRuby(RenderBench& render, const char* code)
{
    auto* ruby = render.bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    ruby->SetCode(CString(code));
    ruby->RunCode(false, true);
    return ruby;
}

struct FrameRoundTrip {
    CInstStreamToRuby* toFrame = nullptr;
    CInstRubyEdit* ruby = nullptr;
    CInstStreamRubyToMono* toMono = nullptr;
};

inline FrameRoundTrip MakeFrameRoundTrip(RenderBench& render, const char* code)
{
    FrameRoundTrip chain;
    chain.toFrame = render.bench.Make<CInstStreamToRuby>(CInstStreamToRuby::kFrameTypeId);
    chain.ruby = MakeRunRuby(render, code);
    chain.toMono = render.bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
    Link(render.hostIn, 0, chain.toFrame, 0);
    Link(chain.toFrame, 0, chain.ruby, 0);
    Link(chain.ruby, 0, chain.toMono, 0);
    Link(chain.toMono, 0, render.hostOut, 0);
    render.Synth().Recompile(true);
    return chain;
}
