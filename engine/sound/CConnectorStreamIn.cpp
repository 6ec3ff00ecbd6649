// The stream side of input connectors: transparent inputs and merge slots.
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/sound/CodeBuffer.h"

namespace {

// The merged value, then 32 bytes of scratch for conversions.
constexpr int kMergeSlotSize = 64;
// A slot at 640 holds its value there and its scratch from 672; the next slot starts at 704.
constexpr int kMergeScratch = 32;

bool ValidSection(int section)
{
    return section >= 0 && section < kCodeImageSectionCount;
}

// The start connector's type, Template when the link has none.
int StartType(const CLink* link)
{
    const CConnectorOut* start = link->GetStart();
    return start ? start->GetType() : int(ctTemplate);
}

} // namespace

bool CConnectorIn::IsStreamCapable() const
{
    int type = GetType();
    return type == ctNone || type == ctTemplate || ConnectorTypeIs(type, ctkStream);
}

// Decides whether the input has a merge slot. A single link of another value kind needs one too,
// since its value must be converted. Links and types must stay as they are from allocation to
// compilation, or m_mergeOffset would be used without having been reserved.
bool CConnectorIn::IsDirectStream() const
{
    if (m_links.empty())
        return true;
    return m_links.size() == 1 &&
           GetStreamValueKind(StartType(m_links.front())) == GetStreamValueKind(GetType());
}

void CConnectorIn::R2L_AllocateOffsets(CallId id, int* nextOffset)
{
    if (!IsStreamCapable() || !nextOffset || !CInst::CheckNewCallId(id, &m_lastOffsetsId))
        return;
    // Offsets cached under the old layout are void from here on, even if a later call brings the
    // same id.
    m_lastGetOffsetId = CallId(-1);
    if (!IsDirectStream()) {
        m_mergeOffset = *nextOffset;
        *nextOffset += kMergeSlotSize;
    }
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_AllocateOffsets(id, nextOffset);
    }
}

int CConnectorIn::StreamOffset(CallId id)
{
    if (!IsStreamCapable())
        return 0;
    // One answer is kept for the last id, so an input asked several times in a walk follows its
    // link once. No link gives 0.
    if (id == m_lastGetOffsetId)
        return m_cachedOffset;
    int offset = 0;
    if (!IsDirectStream())
        offset = m_mergeOffset;
    else if (CLink* link = FirstLink())
        offset = link->R2L_GetOffset(id);
    m_lastGetOffsetId = id;
    m_cachedOffset = offset;
    return offset;
}

void CConnectorIn::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                               int* codeLength)
{
    // The section is checked before it indexes m_lastCompileIds. Each section has its own last id,
    // so one walk can compile several sections under one id, each of them once.
    if (!IsStreamCapable() || !ValidSection(section) ||
        !CInst::CheckNewCallId(id, &m_lastCompileIds[section]))
        return;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_Compile(id, target, section, buffer, codeLength);
    }
    // A direct input emits nothing: StreamOffset hands its reader the source's own offset.
    if (IsDirectStream() || !buffer)
        return;
    const int kind = GetType();
    const int scratch = m_mergeOffset + kMergeScratch;
    bool first = true;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (!link)
            continue;
        // The link's own type goes in beside the input's, so links of different kinds can be
        // brought to one kind as they are loaded or added.
        const int io = link->R2L_GetOffset(id);
        std::unique_ptr<CCodeImage> piece =
            first ? GetStreamLoadCode(StartType(link), kind, io, scratch)
                  : GetStreamAddCode(StartType(link), kind, io, scratch);
        first = false;
        if (piece)
            buffer->AppendSection(*piece, section, codeLength);
    }
    if (std::unique_ptr<CCodeImage> store = GetStreamStoreCode(kind, m_mergeOffset))
        buffer->AppendSection(*store, section, codeLength);
}

void CConnectorIn::R2L_InitData(CallId id, CSoundProcess* process)
{
    if (!IsStreamCapable())
        return;
    // A merge input lets an id through once, while a direct one passes every call. R2L_InitSound
    // marks the same m_lastMergeInitId, so the two walks need ids of their own.
    if (!IsDirectStream() && !CInst::CheckNewCallId(id, &m_lastMergeInitId))
        return;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_InitData(id, process);
    }
}

int CConnectorIn::R2L_InitSound(CallId id, PolySectionRecord* record)
{
    if (!IsStreamCapable())
        return 0;
    if (!IsDirectStream() && !CInst::CheckNewCallId(id, &m_lastMergeInitId))
        return 0;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->GetStart())
            link->GetStart()->R2L_InitSound(id, record);
    }
    return 0;
}
