/*
 * Joins pieces of compiled code end to end and shortens a piece whose leading slot loads repeat
 * what the registers already hold. AppendSection chooses between a whole copy and AppendCarried,
 * and for a piece without a listed four-sample form Learn then rebuilds the register record that
 * the next append consults. That record is tied to one length variable and one end position, so it
 * counts only while that variable still stands where the last learned piece ended. Raw bytes and
 * spliced pieces leave it empty.
 */
#include "engine/sound/CodeBuffer.h"

#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"

#include <atomic>
#include <cstring>

namespace {

// Relaxed access is enough, because the flag guards no other data.
std::atomic<bool> g_carryRegisters{true};

// movaps xmm`to`, xmm`from`, for registers 0 to 7: the same 16 bytes as the load.
constexpr int kRegisterMoveLength = 3;

// Brings offsets to the form in which they are compared: 2^32 + 16 becomes 16, while -16 stays
// -16.
int32_t SlotOffset(int64_t offset)
{
    // The field the encoder patched holds the offset modulo 2^32.
    return int32_t(uint32_t(uint64_t(offset)));
}

} // namespace

bool SetCodeRegisterCarry(bool enabled)
{
    return g_carryRegisters.exchange(enabled);
}

bool CodeBuffer::Append(const BYTE* bytes, int count, int* length)
{
    // Raw bytes come with no image to vouch for them, so they count as carrying state.
    // AppendSection calls Copy directly and uses the image's own answer instead.
    if (count > 0)
        carriesNothing = false;
    return Copy(bytes, count, length);
}

bool CodeBuffer::Copy(const BYTE* bytes, int count, int* length)
{
    if (count <= 0)
        return true;
    // Bytes of unknown effect: nothing is known after them.
    m_registers.known = 0;
    // The length is checked before the subtraction, and comparing with the room left avoids the
    // overflow that *length + count could cause.
    if (!data || !length || *length < 0 || *length > capacity || count > capacity - *length) {
        overflow = true;
        return false;
    }
    std::memcpy(data + *length, bytes, size_t(count));
    *length += count;
    return true;
}

bool CodeBuffer::AppendSection(const CCodeImage& image, int section, int* length)
{
    const int count = image.GetSectionSize(section);
    if (count <= 0)
        return true;
    if (!image.CarriesNothing())
        carriesNothing = false;
    const CCodeImage* form = splices ? image.GetFourSampleForm() : nullptr;
    const int at = length ? *length : 0;
    // Saved now because Copy clears the known registers, and KeepUnwritten may still need them
    // afterwards.
    const Registers before = m_registers;
    const bool follows = g_carryRegisters.load(std::memory_order_relaxed) && length &&
                         before.length == length && before.end == at;
    // A piece that a pass of four samples replaces keeps its bytes whole, and what it leaves
    // in the registers holds for one of its forms only: nothing is carried into or out of it.
    const bool appended = !form && Carries(image, section, length)
                              ? AppendCarried(image, section, length)
                              : Copy(image.GetSectionData(section), count, length);
    if (!appended)
        return false;
    // The position is the one from before the append, since *length has already moved past the
    // piece.
    if (form)
        splices->push_back({at, count, form->GetSectionData(section), form->GetSectionSize(section)});
    else
        Learn(image, section, length, follows ? &before : nullptr);
    return true;
}

bool CodeBuffer::Carries(const CCodeImage& image, int section, const int* length) const
{
    const CodeEdges& edges = image.GetEdges(section);
    return g_carryRegisters.load(std::memory_order_relaxed) && m_registers.known != 0 && length &&
           m_registers.length == length && *length == m_registers.end && edges.recorded &&
           edges.leadingCount != 0;
}

bool CodeBuffer::AppendCarried(const CCodeImage& image, int section, int* length)
{
    const BYTE* code = image.GetSectionData(section);
    const int size = image.GetSectionSize(section);
    // Each leading load: left out (-1), a move from that register (0 to 7), or kept.
    constexpr int8_t kKept = 8;
    std::array<int8_t, CodeEdges::kMaxLeadingLoads> actions{};
    const std::span<const CodeEdgeLoad> loads = image.GetEdges(section).LeadingLoads();
    // Works on a copy that follows the loads one by one: once a load has replaced a register,
    // later loads no longer find its former slot there.
    Registers registers = m_registers;
    int total = size;
    int from = 0;
    size_t count = 0;
    for (; count < loads.size() && count < actions.size(); ++count) {
        const CodeEdgeLoad& load = loads[count];
        int64_t offset = 0;
        // Only an unbroken run of loads from the first byte can be edited. The first gap,
        // unresolved slot or load too short to hold a move ends the run, and the rest is copied as
        // it is.
        if (load.offset != from || load.reg >= CodeEdges::kRegisters || load.length < kRegisterMoveLength ||
            load.offset + load.length > size ||
            !image.EdgeSlotOffset(load.slot, &offset))
            break;
        int holder = kKept;
        for (int reg = 0; reg < CodeEdges::kRegisters; ++reg) {
            if ((registers.known >> reg & 1u) && registers.slots[size_t(reg)] == SlotOffset(offset)) {
                holder = reg;
                break;
            }
        }
        // With a 7-byte load into xmm2, the total drops by 7 if xmm2 is the holder found, or by 4
        // if it is xmm5, as a 3-byte move takes its place.
        actions[count] = int8_t(holder == load.reg ? -1 : holder);
        if (holder == load.reg)
            total -= load.length;
        else if (holder != kKept)
            total -= load.length - kRegisterMoveLength;
        registers.known = uint8_t(registers.known | 1u << load.reg);
        registers.slots[size_t(load.reg)] = SlotOffset(offset);
        from = load.offset + load.length;
    }
    // The shortened total is what must fit, so a piece may go in although its full size would not.
    if (!data || !length || *length < 0 || *length > capacity || total > capacity - *length) {
        overflow = true;
        m_registers.known = 0;
        return false;
    }
    BYTE* out = data + *length;
    for (size_t n = 0; n < count; ++n) {
        const CodeEdgeLoad& load = loads[n];
        // A move into xmm2 from xmm5 ends in 0xC0 | 2 << 3 | 5 = 0xD5.
        if (actions[n] == kKept) {
            std::memcpy(out, code + load.offset, size_t(load.length));
            out += load.length;
        } else if (actions[n] >= 0) {
            *out++ = 0x0F;
            *out++ = 0x28;
            *out++ = BYTE(0xC0 | load.reg << 3 | actions[n]);
        }
    }
    std::memcpy(out, code + from, size_t(size - from));
    *length += total;
    return true;
}

void CodeBuffer::Learn(const CCodeImage& image, int section, const int* length, const Registers* before)
{
    const CodeEdges& edges = image.GetEdges(section);
    m_registers.length = length;
    m_registers.end = length ? *length : -1;
    m_registers.known = 0;
    if (!edges.recorded)
        return;
    for (int reg = 0; reg < CodeEdges::kRegisters; ++reg) {
        int64_t offset = 0;
        // A slot whose offset cannot be resolved leaves its register unknown, which only costs a
        // later saving.
        if ((edges.endKnown >> reg & 1u) && image.EdgeSlotOffset(edges.endSlots[size_t(reg)], &offset)) {
            m_registers.known = uint8_t(m_registers.known | 1u << reg);
            m_registers.slots[size_t(reg)] = SlotOffset(offset);
        }
    }
    if (edges.seeThrough)
        KeepUnwritten(image, edges, before);
}

void CodeBuffer::KeepUnwritten(const CCodeImage& image, const CodeEdges& edges, const Registers* before)
{
    constexpr int64_t kSlotBytes = 16;
    std::array<int64_t, CodeEdges::kMaxWrites> written{};
    for (int w = 0; w < edges.writeCount; ++w) {
        int64_t offset = 0;
        // A write to an unresolved place might hit any slot, so nothing more is kept.
        if (!image.EdgeSlotOffset(edges.writes[size_t(w)], &offset))
            return;
        written[size_t(w)] = SlotOffset(offset);
    }
    // Whether one of the writes from `first` on overlaps the 16 bytes at `slot`.
    const auto overwritten = [&](int64_t slot, int first) {
        for (int w = first; w < edges.writeCount; ++w) {
            // For the slot at 4112, a write at 4120 overlaps, while one at 4128 just misses it.
            if (written[size_t(w)] < slot + kSlotBytes && slot < written[size_t(w)] + kSlotBytes)
                return true;
        }
        return false;
    };
    const auto keep = [&](int reg, int64_t slot) {
        m_registers.known = uint8_t(m_registers.known | 1u << reg);
        m_registers.slots[size_t(reg)] = int32_t(slot);
    };
    for (int reg = 0; reg < CodeEdges::kRegisters; ++reg) {
        if (m_registers.known >> reg & 1u)
            continue;
        int64_t offset = 0;
        // Only writes from heldAfter on can spoil a slot held by this piece; a value from before
        // the piece must survive them all.
        if ((edges.heldKnown >> reg & 1u) && image.EdgeSlotOffset(edges.heldSlots[size_t(reg)], &offset) &&
            !overwritten(SlotOffset(offset), edges.heldAfter[size_t(reg)])) {
            keep(reg, SlotOffset(offset));
        } else if (before && (before->known & ~edges.xmmWritten) >> reg & 1u &&
                   !overwritten(before->slots[size_t(reg)], 0)) {
            keep(reg, before->slots[size_t(reg)]);
        }
    }
}

void CodeBuffer::NoteFormWrites(std::span<const int> offsets, const int* length)
{
    constexpr int kSlotBytes = 16;
    if (!splices || splices->empty() || !length)
        return;
    CodeFormSplice& last = splices->back();
    // A different end means something else was appended since, so the offsets would be credited to
    // the wrong piece.
    if (last.at + last.length != *length)
        return;
    last.writes.clear();
    for (const int offset : offsets)
        last.writes.push_back({offset, kSlotBytes});
}

bool CodeBuffer::AppendSnippet(int snippetId, int section, int* length)
{
    const CCodeImage* image = GetBuiltInCodeSnippet(snippetId);
    return !image || AppendSection(*image, section, length);
}
