#pragma once
// A render bench with two Ruby components around a component that takes and sends
// Frames: the sender sends what a test's Ruby expression gives from its output 0, the
// recorder keeps every value reaching its input (as $got, the samples of each as an
// Array). The test links them to the component under test and recompiles.
#include "catalogue/types/ConnectorType.h"
#include "ruby/CInstRubyEdit.h"
#include "tests/devices/RenderBench.h"
#include "tests/ruby/RubyTestJobs.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RubyFrameBench : public RenderBench {
public:
    RubyFrameBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstRubyEdit::kTypeId, {{ctValue, "v"}}, {{ctValue, "o"}});
        c.Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        MakeEndPoints(1, 2);
        Link(hostIn, 0, hostOut, 0);
        sender = MakeRuby("nil");
        recorder = MakeRecorder();
    }

    CInstRubyEdit* MakeRuby(const std::string& code)
    {
        auto* ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        ruby->SetCode(CString(code.c_str()));
        EXPECT_TRUE(ruby->RunCode(false, true)) << code;
        return ruby;
    }
    CInstRubyEdit* MakeRecorder() { return MakeRuby("$got = []; def event(c, v, t); $got << v.to_array; end; nil"); }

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
    void SendCounting(int n) { Send(CountingFrame(n)); }
    static std::string CountingFrame(int n)
    {
        return "f = Frame.new(" + std::to_string(n) + "); " + std::to_string(n) + ".times { |i| f[i] = i + 1 }; f";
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

    ScopedEngineSettings settings;
    CInstRubyEdit* sender = nullptr;
    CInstRubyEdit* recorder = nullptr;
};
