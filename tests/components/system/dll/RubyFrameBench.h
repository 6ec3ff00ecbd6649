#pragma once
// A render bench with two Ruby components around a component that takes and sends
// Frames: the sender sends what a test's Ruby expression gives from its output 0, the
// recorder keeps every value reaching its input (as $got, the samples of each as an
// Array). The test links them to the component under test and recompiles.
#include "catalogue/types/ConnectorType.h"
#include "ruby/component/CInstRubyEdit.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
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

    // Frames through the component under test on an audio thread while Ruby code on the
    // interpreter rewrites both the Frames the sender sends and the Frames the recorder
    // gets: each round the sender sends a Frame of one value, the other posters named run
    // their code, and the Frame just sent is rewritten while it may be on its way. The
    // recorder checks each frame and then scribbles over it, the Frame the component
    // holds: a frame whose event was still queued when the recorder scribbled over the
    // previous one shows the scribble. Every frame read must be a whole doubled one (64
    // samples of one even value) or that scribble, never a mixture.
    void ExpectWholeFramesWhileRubyRewrites(std::initializer_list<CInstRubyEdit*> posters)
    {
        recorder->SetCode(CString("$n = 0; $bad = 0; $scribble = (0...64).map { |i| i + 0.5 }\n"
                                  "def event(c, v, t)\n"
                                  " a = v.to_array; $n += 1\n"
                                  " whole = a.size == 64 && a.uniq.size == 1 && a[0] % 2 == 0\n"
                                  " $bad += 1 unless whole || a == $scribble\n"
                                  " 64.times { |i| v[i] = i + 0.5 }\n"
                                  "end; nil"));
        ASSERT_TRUE(recorder->RunCode(false, true));
        sender->SetCode(CString("$f ||= Frame.new(64); k = rand(1000); 64.times { |i| $f[i] = k }; output(0, $f)"));
        std::atomic<bool> done{false};
        std::thread audio([&] {
            while (!done)
                Render(0, kBlock);
        });
        int sent = 0;
        for (int i = 0; i < 200; ++i) {
            // A job the audio thread could not post in time switches its Ruby component
            // off (the sender's value release, the recorder's event): all are switched
            // on again for the next round.
            for (CInstRubyEdit* ruby : {sender, recorder})
                ruby->SetRubyOff(false, false);
            sent += sender->RunCode(false, true) ? 1 : 0;
            for (CInstRubyEdit* poster : posters) {
                poster->SetRubyOff(false, false);
                poster->RunCode(false, true);
            }
            Eval("64.times { |i| $f[i] = 1 }; nil");
        }
        done = true;
        audio.join();
        Render(0, kBlock);
        Render(0, kBlock);
        EXPECT_EQ(Eval("$bad"), "0");
        EXPECT_GT(sent, 0);
        EXPECT_GT(std::stoi(Eval("$n")), 0);
    }

    ScopedEngineSettings settings;
    CInstRubyEdit* sender = nullptr;
    CInstRubyEdit* recorder = nullptr;
};
