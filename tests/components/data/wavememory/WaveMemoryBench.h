#pragma once
// The render bench with the memory components' catalogue rows, value sources, and
// assembler code components that copy memory to the host output: sample k of the output
// is sample k (modulo the block's length) of the block read.
#include "engine/protocol/CLink.h"
#include "stream/primitives/CInstStreamCode.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "tests/components/data/arrays/ArrayBench.h"
#include "tests/devices/host/RenderBench.h"


// One block through a memory reference: its data pointer and size / 4 in the slot.
inline constexpr const char* kMemReader =
    "memrefin mem; streamout o; int k = 0;\r\n"
    "push rbx;push rcx;mov ebx,0;mov rcx,mem[0];cmp rcx,0;je put;mov rdx,mem[2];cmp rdx,1;jl put;"
    "mov eax,k[0];cmp rax,rdx;jl read;mov eax,0;read:mov ebx,[rcx+rax*4];inc eax;mov k[0],eax;"
    "put:mov o[0],ebx;mov o[1],ebx;mov o[2],ebx;mov o[3],ebx;pop rcx;pop rbx;";

// The first block of a list: the count, the lists of data pointers and of byte sizes.
inline constexpr const char* kMemArrayReader =
    "memarrayrefin mem; streamout o; int k = 0;\r\n"
    "push rbx;push rcx;mov ebx,0;mov eax,mem[0];cmp eax,1;jl put;mov rcx,mem[5];mov rcx,[rcx];"
    "cmp rcx,0;je put;mov rdx,mem[6];mov edx,[rdx];shr edx,2;cmp edx,1;jl put;"
    "mov eax,k[0];cmp eax,edx;jl read;mov eax,0;read:mov ebx,[rcx+rax*4];inc eax;mov k[0],eax;"
    "put:mov o[0],ebx;mov o[1],ebx;mov o[2],ebx;mov o[3],ebx;pop rcx;pop rbx;";

class WaveMemoryBench : public RenderBench {
public:
    static constexpr int kFloats = 9400;
    static constexpr int kInt = 9401;
    static constexpr int kBoolean = 9402;
    static constexpr int kInts = 9403;
    static constexpr int kFloat = 9404;

    WaveMemoryBench()
    {
        for (int id : {457, 362, 537, 1178, 448, 1180})
            DefineFromCatalogueRow(bench.Catalogue(), id);
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
        c.Define(kFloats, {}, {ctFloatArray});
        c.Define(kInt, {}, {ctInt});
        c.Define(kBoolean, {}, {ctBoolean});
        c.Define(kInts, {}, {ctIntArray});
        c.Define(kFloat, {}, {ctFloat});
        MakeEndPoints(0, 1);
    }

    template <class T> T* Make(int typeId) { return bench.Make<T>(typeId); }
    CValueInst* Value(int typeId) { return bench.Make<CValueInst>(typeId); }

    CInstStreamCode* Code(const char* text)
    {
        auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
        CMultiLineStateData state;
        state.text = text;
        code->ApplyEditState(state);
        return code;
    }
    // The code's output to the host's first channel.
    void ToHost(CInstStreamCode* code) { Connect(code, 1, hostOut, 0); }

    // A link as the editor makes it: both ends hear that their links changed.
    CLink* Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return link;
    }
    void Compile() { Synth().Recompile(true); }
    // One block on the first channel.
    std::vector<float> Block()
    {
        Render(0, kBlock, 1);
        return out[0];
    }
    // What the reader renders of samples: sample k of the block is samples[k mod n].
    static std::vector<float> Cycled(const std::vector<float>& samples)
    {
        std::vector<float> want(kBlock);
        for (size_t k = 0; k < want.size(); ++k)
            want[k] = samples[k % samples.size()];
        return want;
    }

};
