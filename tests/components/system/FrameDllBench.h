#pragma once
// The frame library component in a render bench: a Ruby component that sends Frames into
// its input 0, value sources on its path, name and parameter inputs, and a Ruby component
// that records every Frame its output sends (as $got, the samples of each as an Array).
// The test libraries are CORVANE_FRAME_SCALE_LIBRARY ("Scale": samples times parameter 0,
// recording its arguments) and CORVANE_FRAME_MARKER_LIBRARY (whose loading writes the file
// CORVANE_TEST_LOAD_MARKER names).
#include "catalogue/types/ConnectorType.h"
#include "components/system/CInstFrameDll.h"
#include "ruby/CInstRubyEdit.h"
#include "tests/devices/RenderBench.h"
#include "tests/ruby/RubyTestJobs.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

class FrameDllBench : public RenderBench {
public:
    static constexpr int kSourceId = 971; // outputs: String, String, FloatArray

    FrameDllBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstFrameDll::kTypeId, {ctValue, ctString, ctString, ctFloatArray}, {ctValue});
        c.Define(CInstRubyEdit::kTypeId, {{ctValue, "v"}}, {{ctValue, "o"}});
        c.Define(kSourceId, {}, {ctString, ctString, ctFloatArray});
        c.Register<CInstFrameDll>(CInstFrameDll::kTypeId);
        c.Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        MakeEndPoints(1, 2);
        Link(hostIn, 0, hostOut, 0);
        frameDll = bench.Make<CInstFrameDll>(CInstFrameDll::kTypeId);
        sender = MakeRuby("nil");
        recorder = MakeRuby("$got = []; def event(c, v, t); $got << v.to_array; end; nil");
        source = bench.Make<CValueInst>(kSourceId);
        Link(sender, 0, frameDll, 0);
        Link(frameDll, 0, recorder, 0);
        for (int i = 0; i < 3; ++i)
            Link(source, i, frameDll, i + 1);
        Synth().Recompile(true);
    }

    CInstRubyEdit* MakeRuby(const std::string& code)
    {
        auto* ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        ruby->SetCode(CString(code.c_str()));
        EXPECT_TRUE(ruby->RunCode(false, true)) << code;
        return ruby;
    }

    void SetPath(const std::string& path)
    {
        source->stringValue = CString(path.c_str());
        frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 1);
    }
    // Path, name and parameters through the inputs, each triggered.
    void SetInputs(const std::string& path, const std::string& name, std::vector<float> parameters)
    {
        SetPath(path);
        source->stringValue = CString(name.c_str());
        frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 2);
        source->floats = std::move(parameters);
        frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 3);
    }

    // The sender sends what the Ruby expression gives; two blocks later the recorder has
    // what came out.
    void Send(const std::string& value)
    {
        sender->SetCode(CString(("output(0, (" + value + "))").c_str()));
        ASSERT_TRUE(sender->RunCode(false, true)) << value;
        Render(0, kBlock);
        Render(0, kBlock);
    }
    // A Frame of n samples, sample i being i + 1.
    void SendCounting(int n)
    {
        Send("f = Frame.new(" + std::to_string(n) + "); " + std::to_string(n) + ".times { |i| f[i] = i + 1 }; f");
    }

    // The component's own stored part, as LoadBin and SaveBin see it.
    static void LoadBody(CInst* component, const std::vector<BYTE>& bytes)
    {
        ReadArchive(bytes, [&](CArchive& ar) { component->LoadBin(ar, 0); });
    }
    static std::vector<BYTE> SaveBody(CInst* component)
    {
        return ArchiveBytes([&](CArchive& ar) { component->SaveBin(ar); });
    }

    static std::string Eval(const std::string& text)
    {
        auto job = EvalJob(text);
        EXPECT_TRUE(GetRubyHost().PostJob(job)) << text;
        return job->result;
    }
    // Each frame the recorder got as [size, first sample, last sample]; forgets them.
    static std::string TakeRecorded()
    {
        return Eval("r = $got.map { |a| [a.size, a.first, a.last] }.inspect; $got = []; r");
    }

    // A variable of the scale library as the component's loading left it.
    static int32_t ScaleVariable(const char* name)
    {
        void* library = dlopen(CORVANE_FRAME_SCALE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        if (!library)
            return -100;
        const auto* value = static_cast<const int32_t*>(dlsym(library, name));
        const int32_t answer = value ? *value : -200;
        dlclose(library);
        return answer;
    }

    ScopedEngineSettings settings;
    CInstFrameDll* frameDll = nullptr;
    CInstRubyEdit* sender = nullptr;
    CInstRubyEdit* recorder = nullptr;
    CValueInst* source = nullptr;
};

