#pragma once
// The external-library component with one Value row in a render bench: the Ruby sender
// on the row's input, a Ruby caller on input 5 (whose values call the function) and the
// Ruby recorder on the row's output. The function is the recording library's
// DoubleFrames, which doubles each row's samples in place.
#include "tests/components/system/dll/ExternalDllBench.h"
#include "tests/components/system/dll/RubyFrameBench.h"

class ValueRowBench : public RubyFrameBench {
public:
    static constexpr int kRow = CInstExternalDll::kFirstRow;
    static constexpr int kRubyCall = 5;

    ValueRowBench()
    {
        DefineExternalDll(bench.Catalogue());
        dll = bench.Make<TestExternalDll>(kExternalDllId);
        const ExternalDllBody body{CORVANE_ROWS_LIBRARY, "DoubleFrames", {{ctValue}}};
        ExternalDllBench::LoadBody(dll, body.Bytes(), 170);
        caller = MakeRuby("nil");
        Link(sender, 0, dll, kRow);
        Link(caller, 0, dll, kRubyCall);
        Link(dll, kRow, recorder, 0);
        Synth().Recompile(true);
        caller->SetCode(CString("output(0, 1)"));
    }

    // A value reaches input 5 in the next block; the Frames it sends the block after.
    void CallFromRuby()
    {
        ASSERT_TRUE(caller->RunCode(false, true));
        Render(0, kBlock);
        Render(0, kBlock);
    }

    TestExternalDll* dll = nullptr;
    CInstRubyEdit* caller = nullptr;
};
