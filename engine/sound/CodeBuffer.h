#pragma once
// The arguments of a code walk: the data block the code is compiled for and the buffer
// the code is appended to. An end point makes the buffer writable (ExecutableCode.h),
// hands its bytes and capacity to the walk and seals it afterwards. Every append is
// checked against the capacity before a byte is written: code that does not fit marks
// the buffer overflowed, writes nothing and leaves the running length as it was, so the
// end point can refuse to run the incomplete code and report it once its lock is free.
//
// Code appended straight after other code runs straight after it, so the buffer keeps
// what the xmm registers hold where its code ends (from the images' edge records,
// CodeEdges.h): an image whose code begins by loading a slot that a register still
// holds is appended without that load, or with a register move in its place. Nothing
// else of an image changes, and what is known ends with any bytes of unknown effect.
// Across an image whose every effect is known, a register it never writes keeps what
// it held, unless the image writes that slot.
#include "codegen/asm/run/SamplePairCode.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CCodeImage;
struct CodeEdges;

// Where a piece of code with a four-sample form of its own lies in the buffer, and that
// form's bytes, which a pass of four samples puts in its place.
struct CodeFormSplice {
    int at = 0;
    int length = 0;
    const BYTE* form = nullptr;
    int formLength = 0;
    // The data-block slots the form writes, where its owner said (it then reads none), so
    // that a pair pass may run it whole once a group; empty: it cannot be paired.
    std::vector<DataRange> writes;
};

struct CompileTarget {
    BYTE* dataBlock = nullptr;
    int dataSize = 0;
};

// Whether appends carry what registers hold from one image to the next; on unless
// switched off (to compare with the plain copies). Returns the previous setting.
bool SetCodeRegisterCarry(bool enabled);

struct CodeBuffer {
    CodeBuffer() = default;
    CodeBuffer(BYTE* bytes, int room) : data(bytes), capacity(room) {}

    BYTE* data = nullptr;
    int capacity = 0;
    bool overflow = false; // an append did not fit; the code must not run
    // Whether every piece appended carries nothing from one sample to the next
    // (CCodeImage::CarriesNothing): bytes of no such image never do. The end point sets
    // it where the pieces it judges begin.
    bool carriesNothing = true;
    // Where set, every appended section with a four-sample form (CCodeImage) is listed.
    std::vector<CodeFormSplice>* splices = nullptr;

    // Appends `count` bytes at *length and advances it; false (and overflow) when they
    // do not fit or *length is not inside the buffer.
    bool Append(const BYTE* bytes, int count, int* length);
    // Appends section `section` of the image.
    bool AppendSection(const CCodeImage& image, int section, int* length);
    // Appends section `section` of a built-in snippet (SnippetCache.h); true for an id
    // without one, which adds nothing.
    bool AppendSnippet(int snippetId, int section, int* length);
    // The piece appended last, which has a four-sample form, writes the 16-byte slots at
    // `offsets` and reads no data-block slot (CodeFormSplice::writes); nothing where the
    // last append was another piece.
    void NoteFormWrites(std::span<const int> offsets, const int* length);
    // Code may be entered here from elsewhere (a loop's head): nothing is known.
    void ForgetRegisters() { m_registers.known = 0; }

private:
    bool Copy(const BYTE* bytes, int count, int* length);
    // The data offset each xmm register holds (bit r of `known`), valid while the code
    // ends at *length == end.
    struct Registers {
        const int* length = nullptr;
        int end = -1;
        uint8_t known = 0;
        std::array<int32_t, 8> slots{};
    };
    bool Carries(const CCodeImage& image, int section, const int* length) const;
    bool AppendCarried(const CCodeImage& image, int section, int* length);
    // What the registers hold after the image's code: its end records, then where its
    // every effect is known the slots it left in registers and wrote no more, and what
    // they held `before` it (null: unknown) in the registers it never writes.
    void Learn(const CCodeImage& image, int section, const int* length, const Registers* before);
    void KeepUnwritten(const CCodeImage& image, const CodeEdges& edges, const Registers* before);

    Registers m_registers;
};
