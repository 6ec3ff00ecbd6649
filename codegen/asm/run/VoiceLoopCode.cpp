#include "codegen/asm/run/VoiceLoopCode.h"

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__)
namespace {

class Writer {
public:
    explicit Writer(BYTE* out) : m_start(out), m_at(out) {}

    Writer& Bytes(std::initializer_list<BYTE> bytes)
    {
        for (const BYTE b : bytes)
            *m_at++ = b;
        return *this;
    }
    Writer& Dword(int32_t value)
    {
        std::memcpy(m_at, &value, 4);
        m_at += 4;
        return *this;
    }
    Writer& Address(const void* address)
    {
        const uint64_t value = uint64_t(reinterpret_cast<uintptr_t>(address));
        std::memcpy(m_at, &value, 8);
        m_at += 8;
        return *this;
    }
    // A rel8 or rel32 field whose target comes later: where it is.
    BYTE* Here() const { return m_at; }
    void Skip(int bytes) { m_at += bytes; }
    // Points the rel8 field at `field` to here.
    void LandRel8(BYTE* field) const { *field = BYTE(int8_t(m_at - (field + 1))); }
    void LandRel32(BYTE* field) const
    {
        const int32_t rel = int32_t(m_at - (field + 4));
        std::memcpy(field, &rel, 4);
    }
    int Length() const { return int(m_at - m_start); }

private:
    BYTE* m_start;
    BYTE* m_at;
};

// movaps xmm1,xmm0; movhlps xmm1,xmm1; movlhps xmm0,xmm0; addps xmm0,xmm1;
// movaps xmm1,xmm0; shufps xmm1,xmm1,57; addps xmm0,xmm1: the sum of the four lanes in
// every lane, as the assembler form combines them.
void CombineLanes(Writer& w)
{
    w.Bytes({0x0F, 0x28, 0xC8, 0x0F, 0x12, 0xC9, 0x0F, 0x16, 0xC0, 0x0F, 0x58, 0xC1});
    w.Bytes({0x0F, 0x28, 0xC8, 0x0F, 0xC6, 0xC9, 0x39, 0x0F, 0x58, 0xC1});
}

// Two blocks a call while two are left: the late one (visited first) in rdx, the early
// one in r9; each masked value is added as the single loop adds it.
void PairLoop(Writer& w, const VoiceLoopTargets& t)
{
    BYTE* const start = w.Here();
    w.Bytes({0x83, 0xFB, 0x02, 0x72});                       // cmp ebx,2; jb singles
    BYTE* const toSingles = w.Here();
    w.Skip(1);
    w.Bytes({0x48, 0xB8}).Address(t.pairEntry).Bytes({0x48, 0x8B, 0x00}); // rax = pair entry
    w.Bytes({0x48, 0x85, 0xC0, 0x74});                       // test rax,rax; jz singles
    BYTE* const noPair = w.Here();
    w.Skip(1);
    w.Bytes({0x83, 0xEB, 0x02});                             // sub ebx,2
    w.Bytes({0x48, 0x8B, 0x54, 0xDF, 0x08});                 // rdx = [rdi+rbx*8+8]
    w.Bytes({0x4C, 0x8B, 0x0C, 0xDF});                       // r9 = [rdi+rbx*8]
    w.Bytes({0x44, 0x0F, 0x11, 0x04, 0x24});                 // movups [rsp],xmm8
    w.Bytes({0xFF, 0xD0});                                   // call rax
    w.Bytes({0x0F, 0x54, 0x82}).Dword(t.maskOffset);         // andps xmm0,[rdx+mask]
    w.Bytes({0x0F, 0x10, 0x0C, 0x24, 0x0F, 0x58, 0xC1});     // movups xmm1,[rsp]; addps xmm0,xmm1
    w.Bytes({0x45, 0x0F, 0x54, 0x81}).Dword(t.maskOffset);   // andps xmm8,[r9+mask]
    w.Bytes({0x44, 0x0F, 0x58, 0xC0});                       // addps xmm8,xmm0
    w.Bytes({0xEB, BYTE(int8_t(start - (w.Here() + 2)))});   // jmp start
    w.LandRel8(toSingles);
    w.LandRel8(noPair);
}

} // namespace

int WriteVoiceLoopCode(const VoiceLoopTargets& t, BYTE* out)
{
    Writer w(out);
    w.Bytes({0x53, 0x57, 0x56, 0x50, 0x52}); // push rbx, rdi, rsi, rax, rdx
    if (t.pairEntry) // push r8 .. r11; sub rsp,16: the sum's place across a pair
        w.Bytes({0x41, 0x50, 0x41, 0x51, 0x41, 0x52, 0x41, 0x53, 0x48, 0x83, 0xEC, 0x10});
    BYTE* hop = nullptr;
    if (t.hopMask) {
        w.Bytes({0x48, 0xBB}).Address(t.hopMask); // mov rbx,mask
        w.Bytes({0x8B, 0x03, 0x21, 0xC8});        // mov eax,[rbx]; and eax,ecx
        w.Bytes({0x0F, 0x85});                    // jnz hop
        hop = w.Here();
        w.Skip(4);
    }
    w.Bytes({0x45, 0x0F, 0x57, 0xC0});                                 // xorps xmm8,xmm8
    w.Bytes({0x48, 0xB8}).Address(t.sectionEntry).Bytes({0x48, 0x8B, 0x30}); // rsi = entry
    w.Bytes({0x48, 0xB8}).Address(t.blockCount).Bytes({0x8B, 0x18});        // ebx = count
    w.Bytes({0x48, 0xBF}).Address(t.blocks);                                 // rdi = table
    if (t.pairEntry)
        PairLoop(w, t);
    w.Bytes({0x85, 0xDB, 0x74});                                             // test ebx; jz end
    BYTE* toEnd = w.Here();
    w.Skip(1);
    BYTE* const start = w.Here();
    w.Bytes({0xFF, 0xCB, 0x48, 0x8B, 0x14, 0xDF, 0xFF, 0xD6}); // dec ebx; rdx = [rdi+rbx*8]; call rsi
    w.Bytes({0x0F, 0x54, 0x82}).Dword(t.maskOffset);           // andps xmm0,[rdx+mask] (xmm0: the block's value)
    w.Bytes({0x41, 0x0F, 0x58, 0xC0});                         // addps xmm0,xmm8
    w.Bytes({0x44, 0x0F, 0x28, 0xC0});                         // movaps xmm8,xmm0
    w.Bytes({0x85, 0xDB, 0x75});                               // test ebx; jnz start
    w.Bytes({BYTE(int8_t(start - (w.Here() + 1)))});
    w.LandRel8(toEnd);
    w.Bytes({0x41, 0x0F, 0x28, 0xC0}); // movaps xmm0,xmm8
    if (t.combineLanes)
        CombineLanes(w);
    w.Bytes({0x0F, 0x29, 0x85}).Dword(t.outOffset); // movaps [rbp+out],xmm0
    if (hop)
        w.LandRel32(hop);
    if (t.pairEntry) // add rsp,16; pop r11 .. r8
        w.Bytes({0x48, 0x83, 0xC4, 0x10, 0x41, 0x5B, 0x41, 0x5A, 0x41, 0x59, 0x41, 0x58});
    w.Bytes({0x5A, 0x58, 0x5E, 0x5F, 0x5B}); // pop rdx, rax, rsi, rdi, rbx
    return w.Length();
}
#endif
