// The bus side of stream compilation: a bus input with several links merges each bus
// member into a slot of its own; with at most one link it is transparent. Outputs pass
// bus requests to their owner.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/sound/OffsetAllocator.h"

namespace {

// Also the size of the accumulator in which the links of a member are added up.
constexpr int kBusSlotSize = 32;

} // namespace

// ---- Inputs ------------------------------------------------------------------------------

void CConnectorIn::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator)
{
    // The check goes by id alone and ignores the bus name: one call lays out all reported members,
    // and a second visit with the same id reserves nothing. The stream walk R2L_AllocateOffsets
    // marks the same m_lastOffsetsId.
    if (!allocator || !CInst::CheckNewCallId(id, &m_lastOffsetsId))
        return;
    if (m_links.size() <= 1) {
        if (CLink* link = FirstLink(); link && link->GetStart())
            link->GetStart()->R2L_BusAllocateOffsets(bus, id, allocator);
        return;
    }
    BusNameList names;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (!link || !link->GetStart())
            continue;
        link->GetStart()->R2L_BusAllocateOffsets(bus, id, allocator);
        link->R2L_BusGetNames(id, &names);
    }
    if (!m_busMerge)
        m_busMerge = std::make_unique<BusMergeRecord>();
    // One accumulator serves all members, because each is summed and stored before the next
    // begins. With nextOffset at 512 and members L and R, the accumulator gets 512, L 544 and R
    // 576, and nextOffset ends at 608.
    m_busMerge->baseOffset = allocator->nextOffset;
    allocator->nextOffset += kBusSlotSize;
    m_busMerge->memberOffsets.clear();
    for (const CString& name : names) {
        // A name that comes up again is refused by emplace, keeps its first slot and uses no more
        // room.
        if (m_busMerge->memberOffsets.emplace(name, allocator->nextOffset).second)
            allocator->nextOffset += kBusSlotSize;
    }
}

int CConnectorIn::R2L_BusGetOffset(CString bus, CallId id)
{
    // The link count is tested as well as the record, because m_busMerge outlives a drop to one
    // link and its slots are then out of use. A name without a slot is answered by the first
    // link's source, and an unlinked input answers 0.
    if (m_links.size() > 1 && m_busMerge) {
        auto found = m_busMerge->memberOffsets.find(bus);
        if (found != m_busMerge->memberOffsets.end())
            return found->second;
    }
    CLink* link = FirstLink();
    return link && link->GetStart() ? link->GetStart()->R2L_BusGetOffset(bus, id) : 0;
}

void CConnectorIn::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                                  CodeBuffer* buffer, int* codeLength)
{
    // The sources' code goes into the buffer first, since the merge below reads the values it
    // leaves.
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_BusCompile(bus, id, target, section, buffer, codeLength);
    }
    if (m_links.size() <= 1 || !m_busMerge || !buffer)
        return;
    // A member no link reported has no slot: storing it would overwrite offset 0, which
    // every unlinked stream input reads as silence.
    auto member = m_busMerge->memberOffsets.find(bus);
    if (member == m_busMerge->memberOffsets.end())
        return;
    const int type = m_owner ? m_owner->L2R_BusGetInputType(bus, id, int16_t(m_index)) : 0;
    bool first = true;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (!link || !link->GetStart())
            continue;
        const int io = link->GetStart()->R2L_BusGetOffset(bus, id);
        // Links A, B and C become load A, add B, add C, then one store. The flag falls only at a
        // link with a source, so an empty link in front does not leave the sum without its load.
        std::unique_ptr<CCodeImage> piece =
            first ? GetStreamLoadCode(type, type, io, m_busMerge->baseOffset)
                  : GetStreamAddCode(type, type, io, m_busMerge->baseOffset);
        first = false;
        buffer->AppendSection(*piece, section, codeLength);
    }
    buffer->AppendSection(*GetStreamStoreCode(type, member->second), section, codeLength);
}

void CConnectorIn::R2L_BusInitData(CString bus, CallId id, void* data)
{
    if (m_links.size() > 1) {
        if (!m_busMerge)
            m_busMerge = std::make_unique<BusMergeRecord>();
        // Id and name are compared together: one walk may bring the same id for several members,
        // and the id alone would stop all after the first. A transparent input passes every call
        // on.
        if (id == m_busMerge->lastInitId && bus == m_busMerge->lastInitName)
            return;
        m_busMerge->lastInitId = id;
        m_busMerge->lastInitName = bus;
    }
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_BusInitData(bus, id, data);
    }
}

void CConnectorIn::R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_BusInitSound(bus, id, record);
    }
}

// ---- Outputs -------------------------------------------------------------------------------

void CConnectorOut::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator)
{
    // The owner is tested first, so an output without one does not use up the id.
    if (m_owner && CInst::CheckNewCallId(id, &m_lastOffsetsId))
        m_owner->R2L_BusAllocateOffsets(bus, id, allocator, Index());
}

int CConnectorOut::R2L_BusGetOffset(CString bus, CallId id)
{
    return m_owner ? m_owner->R2L_BusGetOffset(bus, id, Index()) : 0;
}

void CConnectorOut::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                                   CodeBuffer* buffer, int* codeLength)
{
    // Unlike allocation this has no id check, as the same id must get through for each bus member.
    if (m_owner)
        m_owner->R2L_BusCompile(bus, id, target, section, buffer, codeLength, Index());
}

void CConnectorOut::R2L_BusInitData(CString bus, CallId id, void* data)
{
    if (m_owner)
        m_owner->R2L_BusInitData(bus, id, data, Index());
}

void CConnectorOut::R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record)
{
    if (m_owner)
        m_owner->R2L_BusInitSound(bus, id, record, Index());
}
