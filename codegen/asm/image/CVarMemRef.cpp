#include "codegen/asm/image/CVarMemRef.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kMemRefSlot = 48;
constexpr size_t kMemArraySlot = 64;

// Pointer fields are 8 bytes wide in every build; a 32-bit address is sign-extended.
uint64_t PointerBits(const void* p)
{
    return uint64_t(int64_t(intptr_t(p)));
}

template <class T> void Put(BYTE* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

// (byte size / 8 for stereo, else / 4) - 1: the index of a block's last frame.
float LastFrameIndex(const AsmMemBlock& block)
{
    const int64_t frames = block.channelCount == 2 ? block.byteSize / 8 : block.byteSize / 4;
    return float(frames - 1);
}

} // namespace

// --- CVarRef ---------------------------------------------------------------------------

void CVarRef::InitLane(IVarOwner* owner, BYTE* dataBlock, int lane)
{
    CVar::InitLane(owner, dataBlock, lane);
    // Called for each lane, so the slot is filled four times; each with a fresh call.
    if (owner)
        FillOwnSlot(owner->NextTriggerId());
}

void CVarRef::Publish(const std::function<void()>& prepare, const std::function<void(BYTE*)>& store)
{
    IVarFeed* feed = GetBoundConnector();
    if (feed && feed->StoreInEveryBlock(*this, prepare, store))
        return;
    prepare();
    if (BYTE* slot = GetStorage())
        store(slot);
}

void CVarRef::Save(CArchive& ar) const
{
    SaveHead(ar);
    ar << INT(GetDataOffset());
    SaveUses(ar);
    ar << INT(m_connectorIndex);
}

void CVarRef::Load(CArchive& ar, int version)
{
    LoadName(ar);
    INT offset = 0, index = -1;
    ar >> offset;
    SetDataOffset(offset);
    LoadUses(ar, version);
    ar >> index;
    m_connectorIndex = index;
}

CString CVarRef::PrintDeclaration() const
{
    return m_name + "\r\n";
}

void CVarRef::CopyRefTo(CVarRef& clone) const
{
    clone.m_connectorIndex = m_connectorIndex;
    CopyPlacementTo(clone);
}

// --- CVarMemRef ------------------------------------------------------------------------

CVarMemRef::Slot CVarMemRef::Pull(uint32_t callId, std::optional<AsmMemBlock>* read) const
{
    Slot slot{};
    AsmMemBlock block;
    IVarFeed* feed = GetBoundConnector();
    if (!feed || !feed->GetMem(callId, block))
        return slot;
    if (read)
        *read = block;
    Put(slot.data() + 0, PointerBits(block.data));
    Put(slot.data() + 8, block.byteSize);
    Put(slot.data() + 16, int64_t(block.byteSize / 4));
    Put(slot.data() + 24, block.channelCount);
    const float last = LastFrameIndex(block);
    for (int lane = 0; lane < 4; ++lane)
        Put(slot.data() + 32 + 4 * lane, last);
    return slot;
}

void CVarMemRef::FillOwnSlot(uint32_t callId)
{
    if (BYTE* storage = GetStorage()) {
        const Slot slot = Pull(callId);
        std::memcpy(storage, slot.data(), kMemRefSlot);
    }
}

void CVarMemRef::UpdateFromConnector(uint32_t callId)
{
    UpdateFromConnector(callId, [](const AsmMemBlock*) {});
}

void CVarMemRef::UpdateFromConnector(uint32_t callId,
                                     const std::function<void(const AsmMemBlock*)>& alongside)
{
    // The pull runs upstream components: outside the lock.
    std::optional<AsmMemBlock> block;
    const Slot slot = Pull(callId, &block);
    Publish([&] { alongside(block ? &*block : nullptr); },
            [&](BYTE* storage) { std::memcpy(storage, slot.data(), kMemRefSlot); });
}

std::unique_ptr<CVar> CVarMemRef::Clone() const
{
    auto clone = std::make_unique<CVarMemRef>(m_name);
    CopyRefTo(*clone);
    return clone;
}

// --- CVarMemArrayRef -------------------------------------------------------------------

void CVarMemArrayRef::AlignedFree::operator()(void* p) const
{
    ::operator delete[](p, std::align_val_t(16));
}

CVarMemArrayRef::List CVarMemArrayRef::NewList(size_t bytes)
{
    List list(static_cast<BYTE*>(::operator new[](bytes, std::align_val_t(16))));
    std::memset(list.get(), 0, bytes);
    return list;
}

void CVarMemArrayRef::AllocateLists()
{
    if (!m_dataPointers)
        m_dataPointers = NewList(kMaxBlocks * 8);
    if (!m_channelCounts)
        m_channelCounts = NewList(kMaxBlocks * 4);
    if (!m_byteSizes)
        m_byteSizes = NewList(kMaxBlocks * 4);
    if (!m_lastFrames)
        m_lastFrames = NewList(kMaxBlocks * 4);
}

bool CVarMemArrayRef::Pull(uint32_t callId, std::vector<AsmMemBlock>& blocks,
                           std::vector<bool>& present) const
{
    std::vector<const AsmMemBlock*> list;
    IVarFeed* feed = GetBoundConnector();
    if (!feed || !feed->GetMemArray(callId, list))
        return false;
    const size_t n = std::min(list.size(), size_t(kMaxBlocks));
    blocks.assign(n, AsmMemBlock());
    present.assign(n, false);
    for (size_t j = 0; j < n; ++j) {
        if (list[j]) {
            blocks[j] = *list[j];
            present[j] = true;
        }
    }
    return true;
}

void CVarMemArrayRef::Fill(const std::vector<AsmMemBlock>& blocks, const std::vector<bool>& present)
{
    AllocateLists();
    m_count = int(blocks.size());
    for (int j = 0; j < m_count; ++j) {
        const AsmMemBlock& b = blocks[size_t(j)];
        Put(m_dataPointers.get() + 8 * j, PointerBits(b.data));
        Put(m_channelCounts.get() + 4 * j, int32_t(b.channelCount));
        Put(m_byteSizes.get() + 4 * j, int32_t(b.byteSize));
        Put(m_lastFrames.get() + 4 * j, present[size_t(j)] ? LastFrameIndex(b) : 0.0f);
    }
}

void CVarMemArrayRef::PutSlot(BYTE* slot, bool connected) const
{
    if (!connected) {
        std::memset(slot, 0, kMemArraySlot);
        return;
    }
    for (int lane = 0; lane < 4; ++lane) {
        Put(slot + 4 * lane, int32_t(m_count));
        Put(slot + 16 + 4 * lane, float(m_count - 1));
    }
    Put(slot + 32, PointerBits(m_channelCounts.get()));
    Put(slot + 40, PointerBits(m_dataPointers.get()));
    Put(slot + 48, PointerBits(m_byteSizes.get()));
    Put(slot + 56, PointerBits(m_lastFrames.get()));
}

void CVarMemArrayRef::FillOwnSlot(uint32_t callId)
{
    BYTE* storage = GetStorage();
    if (!storage)
        return;
    std::vector<AsmMemBlock> blocks;
    std::vector<bool> present;
    const bool connected = Pull(callId, blocks, present);
    if (connected)
        Fill(blocks, present);
    PutSlot(storage, connected);
}

void CVarMemArrayRef::UpdateFromConnector(uint32_t callId)
{
    // The pull runs upstream components: outside the lock. The lists are shared by every
    // block's slot, so they change only under it.
    std::vector<AsmMemBlock> blocks;
    std::vector<bool> present;
    const bool connected = Pull(callId, blocks, present);
    Publish(
        [&] {
            if (connected)
                Fill(blocks, present);
        },
        [&](BYTE* slot) { PutSlot(slot, connected); });
}

std::unique_ptr<CVar> CVarMemArrayRef::Clone() const
{
    auto clone = std::make_unique<CVarMemArrayRef>(m_name);
    CopyRefTo(*clone);
    return clone;
}
