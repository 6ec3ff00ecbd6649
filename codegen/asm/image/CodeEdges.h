#pragma once
// What the assembler learnt about the edges of one section's code: the aligned 16-byte
// loads it begins with and the data-block slots its xmm registers hold where it ends.
// Code is built by appending the sections of many images one after another; with these
// records the append can leave out a leading load of a slot that the code before still
// holds in the same register (or move it from another one), so that a value handed from
// one component to the next stays in its register as it does inside one component.
//
// The records describe straight-line code only: a label, a jump, a call or anything the
// reload pass cannot see through ends the leading loads, and the end shows only what the
// pass still knew after the last such point. They live in memory only, never in the
// stored form: an image read from a file has none and is appended as it stands.
#include <array>
#include <cstdint>
#include <span>

// A 16-byte slot of the data block: the data offset of the image's variable `variable`
// plus `disp`, or `disp` alone where `variable` is -1.
struct CodeEdgeSlot {
    int32_t variable = -1;
    int32_t disp = 0;

    bool operator==(const CodeEdgeSlot&) const = default;
};

// A leading aligned load: the instruction's bytes [offset, offset + length) of its
// section load `slot` into xmm register `reg` (0 to 7).
struct CodeEdgeLoad {
    int32_t offset = 0;
    int32_t length = 0;
    uint8_t reg = 0;
    CodeEdgeSlot slot;
};

struct CodeEdges {
    static constexpr int kRegisters = 8;
    // Loads beyond these are kept as written: an image is copied often, so the record
    // holds no memory of its own.
    static constexpr int kMaxLeadingLoads = 8;

    std::span<const CodeEdgeLoad> LeadingLoads() const { return {leadingLoads.data(), leadingCount}; }

    // Whether the assembler recorded the edges; false for a section read from a file.
    bool recorded = false;
    // In code order; each begins where the one before ends, the first at 0.
    uint8_t leadingCount = 0;
    std::array<CodeEdgeLoad, kMaxLeadingLoads> leadingLoads{};
    // Bit r set: xmm r holds endSlots[r] where the section's code ends.
    uint8_t endKnown = 0;
    std::array<CodeEdgeSlot, kRegisters> endSlots{};

    // What the section's code may change on any path through it, so that what the code
    // before it left in a register it never touches stays known after it, jumps and
    // labels inside it notwithstanding. Set only where the effect of every instruction is
    // known: no call, return or jump out, the data-block register left alone, and memory
    // written only at slots the records can name (each taken as 16 bytes from its start).
    static constexpr int kMaxWrites = 8;
    bool seeThrough = false;
    uint8_t xmmWritten = 0; // bit r: some instruction writes xmm r
    uint8_t writeCount = 0;
    std::array<CodeEdgeSlot, kMaxWrites> writes{};
    // Where seeThrough: bit r set, xmm r holds heldSlots[r] at the end unless one of
    // writes[heldAfter[r]] onwards overlaps it (the slots, not known while assembling,
    // are compared where the code is appended). Only from the section's last label on.
    uint8_t heldKnown = 0;
    std::array<uint8_t, kRegisters> heldAfter{};
    std::array<CodeEdgeSlot, kRegisters> heldSlots{};
};
