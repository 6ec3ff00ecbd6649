// The stream code of a Wireless In: with one source it is transparent; with several it
// keeps a 16-byte slot of the data block and emits the code that loads the first
// source's value, adds every further one and stores the sum there after each step.
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/wireless/CInstWirelessInMerge.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/sound/OffsetAllocator.h"

namespace {

// One 16-byte slot, reserved only when several sources are summed. With *nextOffset at 64 the slot
// covers 64 to 79 and the sources allocate from 80 on.
constexpr int kMergedSlotBytes = 16;
constexpr int kBusSlotBytes = 32;
// Must equal the length of compileCallIds in Merge: R2L_Compile indexes that array with the
// section once this bound has passed it.
constexpr int kSections = 4;

} // namespace

// An input that has no concrete type yet (ctTemplate, ctNone) counts as a stream too, so it still
// forwards to its sources. For other types the plain stream calls below do nothing or answer 0.
bool CInstWirelessIn::CarriesPlainStream() const
{
    const int type = OutputType();
    return !m_outputs.empty() &&
           (ConnectorTypeIs(type, ctkStream) || type == ctTemplate || type == ctNone);
}

void CInstWirelessIn::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!CarriesPlainStream())
        return;
    if (m_sources.size() == 1) {
        if (CConnectorIn* in = SourceInput(0))
            in->R2L_AllocateOffsets(id, nextOffset);
        return;
    }
    // The guard comes last, so a call without nextOffset does not use up the id. A second consumer
    // asking under the same id must not move the slot, because the offset may already have been
    // handed out.
    if (m_sources.empty() || !nextOffset || !CheckNewCallId(id, &MergeRecord().allocationCallId))
        return;
    m_merge->mergedOffset = *nextOffset;
    *nextOffset += kMergedSlotBytes;
    ForEachSource([&](CConnectorIn* in) { in->R2L_AllocateOffsets(id, nextOffset); });
}

void CInstWirelessIn::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                  int* codeLength, int16_t)
{
    if (!CarriesPlainStream())
        return;
    if (m_sources.size() == 1) {
        if (CConnectorIn* in = SourceInput(0))
            in->R2L_Compile(id, target, section, buffer, codeLength);
        return;
    }
    // The range test has to precede the guard, which indexes by section. Each section has its own
    // id, so one pass can compile sections 0 to 3 under a single call id, each once.
    if (m_sources.empty() || section < 0 || section >= kSections ||
        !CheckNewCallId(id, &MergeRecord().compileCallIds[section]))
        return;
    // The sources' own code goes in first: the loads below read the offsets that code fills.
    ForEachSource([&](CConnectorIn* in) { in->R2L_Compile(id, target, section, buffer, codeLength); });
    if (!buffer)
        return;
    const int type = OutputType();
    const int merged = m_merge->mergedOffset;
    // Marks the first source that has an input connector, which need not be position 0, since the
    // walk skips sources without one.
    bool first = true;
    ForEachSource([&](CConnectorIn* in) {
        const int io = in->R2L_GetOffset(id);
        std::unique_ptr<CCodeImage> piece =
            first ? GetStreamLoadCode(type, type, io, -1) : GetStreamAddCode(type, type, io, -1);
        first = false;
        if (piece)
            buffer->AppendSection(*piece, section, codeLength);
        if (std::unique_ptr<CCodeImage> store = GetStreamStoreCode(type, merged))
            buffer->AppendSection(*store, section, codeLength);
    });
}

// With several sources this is the slot R2L_Compile stores into, valid once R2L_AllocateOffsets
// has run. Without sources the answer is 0, the offset read as silence.
int CInstWirelessIn::R2L_GetOffset(CallId id, int16_t)
{
    if (!CarriesPlainStream() || m_sources.empty())
        return 0;
    if (m_sources.size() == 1) {
        CConnectorIn* in = SourceInput(0);
        return in ? in->R2L_GetOffset(id) : 0;
    }
    return m_merge ? m_merge->mergedOffset : 0;
}

void CInstWirelessIn::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    // Set before the type test, so that inputs carrying no stream get the process as well.
    SetSoundProcess(process);
    if (!CarriesPlainStream())
        return;
    if (m_sources.size() == 1) {
        if (CConnectorIn* in = SourceInput(0))
            in->R2L_InitData(id, process);
        return;
    }
    // R2L_InitSound tests the same guard, so both calls reach the sources only when they come
    // under different ids.
    if (m_sources.empty() || !CheckNewCallId(id, &MergeRecord().initCallId))
        return;
    ForEachSource([&](CConnectorIn* in) { in->R2L_InitData(id, process); });
}

int CInstWirelessIn::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!CarriesPlainStream())
        return 0;
    if (m_sources.size() == 1) {
        CConnectorIn* in = SourceInput(0);
        return in ? in->R2L_InitSound(id, record) : 0;
    }
    if (m_sources.empty() || !CheckNewCallId(id, &MergeRecord().initCallId))
        return 0;
    // The sources' results are dropped here; only a single source's result is passed back.
    ForEachSource([&](CConnectorIn* in) { in->R2L_InitSound(id, record); });
    return 0;
}

// ---- Bus members ---------------------------------------------------------------------------

void CInstWirelessIn::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t)
{
    if (m_sources.size() <= 1) {
        if (CConnectorIn* in = SourceInput(0))
            in->R2L_BusAllocateOffsets(bus, id, allocator);
        return;
    }
    if (!allocator || !CheckNewCallId(id, &MergeRecord().busAllocationCallId))
        return;
    // The sources reserve their own space and report their members first; the scratch area and the
    // sum slots follow behind. If the allocator then stands at 256 and the names are L, R, L,
    // scratch is at 256, L at 288, R at 320, the repeated L takes nothing, and the next free
    // offset is 352.
    BusNameList names;
    ForEachSource([&](CConnectorIn* in) {
        in->R2L_BusAllocateOffsets(bus, id, allocator);
        in->R2L_BusGetNames(id, &names);
    });
    m_merge->busScratchOffset = allocator->nextOffset;
    allocator->nextOffset += kBusSlotBytes;
    m_merge->busMemberOffsets.clear();
    for (const CString& name : names) {
        if (m_merge->busMemberOffsets.emplace(name, allocator->nextOffset).second)
            allocator->nextOffset += kBusSlotBytes;
    }
}

int CInstWirelessIn::R2L_BusGetOffset(CString bus, CallId id, int16_t)
{
    // A member without a sum slot falls through to the first source's offset.
    if (m_sources.size() > 1 && m_merge) {
        auto found = m_merge->busMemberOffsets.find(bus);
        if (found != m_merge->busMemberOffsets.end())
            return found->second;
    }
    CConnectorIn* in = SourceInput(0);
    return in ? in->R2L_BusGetOffset(bus, id) : 0;
}

void CInstWirelessIn::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                                     CodeBuffer* buffer, int* codeLength, int16_t)
{
    ForEachSource([&](CConnectorIn* in) { in->R2L_BusCompile(bus, id, target, section, buffer, codeLength); });
    if (m_sources.size() <= 1 || !m_merge || !buffer || m_outputs.empty())
        return;
    // A member no source reported has no slot: storing it would overwrite offset 0, which
    // every unlinked stream input reads as silence.
    auto member = m_merge->busMemberOffsets.find(bus);
    if (member == m_merge->busMemberOffsets.end())
        return;
    // The element type is asked of the consumers below, through the output connector.
    const int type = m_outputs[0]->L2R_BusGetInputType(bus, id);
    bool first = true;
    ForEachSource([&](CConnectorIn* in) {
        const int io = in->R2L_BusGetOffset(bus, id);
        std::unique_ptr<CCodeImage> piece = first ? GetStreamLoadCode(type, type, io, m_merge->busScratchOffset)
                                                  : GetStreamAddCode(type, type, io, m_merge->busScratchOffset);
        first = false;
        if (piece)
            buffer->AppendSection(*piece, section, codeLength);
    });
    // Stored once, after the last source, unlike the plain form, which stores after each one.
    if (std::unique_ptr<CCodeImage> store = GetStreamStoreCode(type, member->second))
        buffer->AppendSection(*store, section, codeLength);
}
