#pragma once
// Two four-sample passes side by side: the body of a pass of four-sample code written
// again so that it takes eight consecutive samples, the early four and the late four, as
// two groups whose instructions alternate. A chain of dependent steps then runs as two
// independent chains, one a group, so that the processor overlaps them where one chain
// would wait on each step's latency.
//
// The late group is the body's own bytes: xmm0 to xmm7 and the data block at rbp. The
// early group is each instruction again on xmm8 to xmm15, with every data-block slot the
// body writes taken from a copy of the data block of its own at r9 (the same offsets);
// slots the body only reads (constants, parameters, the zero slot) are shared. Every
// instruction of the early group reads and writes only its own registers and copies, and
// the late group's likewise, so each group computes what a four-sample pass computes: the
// same operations on the same values, bit for bit.
//
// Only code that can be seen through is paired: SSE instructions on xmm registers whose
// memory operand is [rbp+disp], with no REX prefix (the dialect names xmm0 to xmm7 only);
// anything else (a general register, a jump, a call, another address form, a read that
// overlaps a written slot only in part) keeps the output at single four-sample passes.
// A piece of its own kind (a host input's loop over its channels) is run whole, once a
// group, the early group first with rbp on the copy; such a piece says which slots it
// writes and reads none.
//
// The pair pass's contract, besides that of a four-sample pass (SampleRunCode.h): at the
// head r9 is the early group's copy of the data block and xmm14 and xmm15 are zero, as
// xmm6 and xmm7 are; general registers other than rbp are the whole pieces' alone.
#include "platform/win/WinTypes.h"

#include <span>
#include <vector>

// The data-block bytes [offset, offset + length).
struct DataRange {
    int offset = 0;
    int length = 0;

    bool operator==(const DataRange&) const = default;
};

// A piece of a four-sample body, in code order.
struct SamplePairPiece {
    const BYTE* code = nullptr;
    int length = 0;
    // Run whole once a group rather than interleaved; it reads no data-block slot and
    // writes `writes` alone (an empty list and `whole`: it cannot be paired).
    bool whole = false;
    std::vector<DataRange> writes;
};

// The body of a pair pass and every data-block range it writes (sorted, merged): the
// ranges whose values the early group keeps in its copy.
struct SamplePairBody {
    std::vector<BYTE> code;
    std::vector<DataRange> written;
    // The ranges whole pieces write: they may leave one unwritten (a host channel that
    // is not there), so the copy of each is taken from the data block before a run.
    std::vector<DataRange> seeded;
};

// Writes the pair body of `pieces` to `out`; false, with `out` unspecified, where some
// piece cannot be paired.
bool WriteSamplePairBody(std::span<const SamplePairPiece> pieces, SamplePairBody& out);

// Whether `range` lies wholly inside one of `written`, which are sorted and apart (as
// SamplePairBody keeps them); `partly` set where it overlaps them but is not inside.
bool IsInsideRanges(std::span<const DataRange> written, DataRange range, bool* partly);
