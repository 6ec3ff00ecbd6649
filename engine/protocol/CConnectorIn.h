#pragma once
// An input connector. Values are pulled, not pushed: a trigger arriving through a link
// tells the owner (L2R_TriggerId with this input's index), and the owner asks the input
// for its value with one of the typed R2L_ operations. The input asks its links in
// list order and combines several answers:
//   Int      32-bit sum (wraps)            Float   sum in list order
//   Boolean  true at the first true link (later links are not asked)
//   String   joined in list order          arrays  element by element, padded
//   Colour, Bitmap and single-link requests: the first link only.
// With one link an array is the linked component's own; with several it is a merge
// buffer of the input, valid until the next merge of that kind. Callers never free it.
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/ProtocolForwarding.h"

#include <map>
#include <memory>

// Every downstream call reaches the owner with this input's index; every upstream
// request goes to the first link when it has an answer, to every link otherwise
// (ConnectorForwarding). Those below do more.
// Final, so that calls through an input pointer on the green road are direct.
class CConnectorIn final : public ConnectorForwarding<CConnectorIn, CConnectorBase> {
public:
    CConnectorIn(CInst* owner, int index, int16_t xOffset, int16_t yOffset);
    ~CConnectorIn() override;

    bool IsInput() const override { return true; }
    CString GetLabel() const override;
    bool BelongsToSoundProcess(CSoundProcess* process) override;

    // ---- The link list -------------------------------------------------------------
    // Appends and answers the position. renumber: every end ordinal becomes its position;
    // else sort: the list is ordered by the stored end ordinals (the schematic reader).
    int AddLink(CLink* link, bool renumber, bool sort);
    void RemoveLink(CLink* link) override;
    // Back at its stored end ordinal (appended when that is beyond the list).
    void ReinsertLink(CLink* link);
    // from -1: the last link; to -1: the end. False when a position does not exist.
    bool MoveLink(int from, int to);
    void DetachAllLinks();
    void ReattachAllLinks();
    // After a link was made, removed or restored: the owner picks up the new value and
    // relinks.
    void OnLinksChanged();
    // The input's own type unless it is 0 or Template.
    int GetConnectedType() const;
    void CollectPolyEndPoints(CallId id, PolyEndPointList* list);
    // After the list or the start of its one link changed (SoleRoute.h).
    void RefreshRoute();

    // ---- Downstream, delivered to the owner with this input's index ---------------
    // Counts the trigger first. Inline, so a link hands the trigger to the owner within
    // its own frame.
    [[gnu::always_inline]] void L2R_TriggerId(CallId id) override
    {
        if (m_owner)
            DeliverTrigger(id, *m_owner);
        else
            CConnectorBase::L2R_TriggerId(id);
    }
    // The same with the owner an output remembered for its route (SoleRoute.h).
    [[gnu::always_inline]] void DeliverTrigger(CallId id, CInst& owner)
    {
        CConnectorBase::L2R_TriggerId(id);
        owner.L2R_TriggerId(id, int16_t(m_index));
    }
    void L2R_ReLinkAll(CallId id);

    // ---- Typed values, merged over the links ---------------------------------------
    int R2L_GetInt(CallId id) override;
    // The common single link answers within the caller's frame, an unlinked input at once.
    [[gnu::always_inline]] inline float R2L_GetFloat(CallId id) override;
    bool R2L_GetBoolean(CallId id) override;
    CString R2L_GetString(CallId id) override;
    std::vector<int>* R2L_GetIntArray(CallId id) override;
    std::vector<float>* R2L_GetFloatArray(CallId id) override;
    std::vector<CString>* R2L_GetStringArray(CallId id) override;
    int R2L_GetOffset(CallId id) override;

    // ---- Upstream requests sent through the links ----------------------------------
    // Asks every link: an answer of the engine's mouse panel wins, else the first one.
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom);
    // Every link becomes (or stops being) a capture path.
    void R2L_SetMouseCapture(CallId id);
    // Every link whose start output still lists links.
    void R2L_SetInOutType(CallId id, int type);
    // Stream inputs only.
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);
    // Merged over the links, as the typed values.
    float R2L_BusGetFloat(CString bus, CallId id);
    int R2L_BusGetInt(CString bus, CallId id);
    // True at the first link that answers true, as R2L_GetBoolean.
    bool R2L_BusGetBoolean(CString bus, CallId id);
    CString R2L_BusGetString(CString bus, CallId id);
    std::vector<float>* R2L_BusGetFloatArray(CString bus, CallId id);
    std::vector<int>* R2L_BusGetIntArray(CString bus, CallId id);
    std::vector<CString>* R2L_BusGetStringArray(CString bus, CallId id);

    // ---- Stream compilation (engine/sound/CConnectorStreamIn.cpp) ---------------
    // Requests of the compile walks, on stream inputs only (stream types, Template and
    // 0; every other input does nothing and answers offset 0). An input without link,
    // or with one link of its own value kind, is transparent; any other owns a 64-byte
    // merge slot (the value, then scratch for conversions) and emits the code that
    // loads, converts and adds its links' values into it.
    bool IsStreamCapable() const;
    // True: the input passes every request to its one link (or has none).
    bool IsDirectStream() const;
    void R2L_AllocateOffsets(CallId id, int* nextOffset);
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength);
    void R2L_InitData(CallId id, CSoundProcess* process);
    int R2L_InitSound(CallId id, PolySectionRecord* record);
    // The merge slot's offset once allocated; -1 for a transparent input.
    int GetMergeOffset() const { return IsDirectStream() ? -1 : m_mergeOffset; }
    // Bus inputs with several links merge per bus member (engine/sound/CConnectorStreamBus.cpp):
    // 32 bytes of scratch and 32 bytes for each member name behind the links.
    void R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator);
    int R2L_BusGetOffset(CString bus, CallId id);
    void R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                        CodeBuffer* buffer, int* codeLength);
    void R2L_BusInitData(CString bus, CallId id, void* data);
    void R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record);

private:
    friend class ConnectorForwarding<CConnectorIn, CConnectorBase>;
    template <ProtocolDirection D, class Result, class Ask, class AskComponent, class Neutral>
    Result Pass(Ask ask, AskComponent askOwner, Neutral neutral);
    // The buffers of merged array values, created on first need and reused.
    struct MergeRecord {
        std::vector<float> floats;
        std::vector<int> ints;
        std::vector<CString> strings;
    };

    void RenumberLinks();
    MergeRecord& Merge();
    float MergedFloat(CallId id);
    CLink* FirstLink() const { return m_links.empty() ? nullptr : m_links.front(); }
    template <class F> void ForEachLink(F f);
    // The route of the one link while the link still starts at the remembered output.
    inline SoleRoute<CConnectorOut> ConfirmedRoute() const;
    // The value of the one link through the route, when there is one (the caller then
    // takes it from result).
    template <class T>
    bool AskRoute(CallId id, T (CConnectorOut::*answer)(CallId, CInst&), T& result) const;
    // The element-wise merge of the arrays that f asks of each link.
    template <class T, class F> std::vector<T>* MergeArrays(std::vector<T>& buffer, F f);

    std::unique_ptr<MergeRecord> m_merge;

    // The merge slot and the guards of the compile walks.
    int StreamOffset(CallId id);
    int m_mergeOffset = 0;
    CallId m_lastMergeInitId = CallId(-1);
    CallId m_lastOffsetsId = CallId(-1);
    CallId m_lastCompileIds[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_lastGetOffsetId = CallId(-1);
    int m_cachedOffset = 0;
    // The bus members of an input with several links.
    struct BusMergeRecord {
        int baseOffset = 0;
        std::map<CString, int> memberOffsets;
        CString lastInitName;
        CallId lastInitId = CallId(-1);
    };
    std::unique_ptr<BusMergeRecord> m_busMerge;
};

extern template class ConnectorForwarding<CConnectorIn, CConnectorBase>;

// ---- The trigger passes and the float request of the link and both connectors, inline
// (declared in CLink.h, CConnectorOut.h and above): a hop through a connector's one link
// to the next component runs in the caller's frame and ends in one virtual call, the
// component's.

// Empty (null link) when there is no route or the link's far end is no longer the one
// remembered (SoleRoute.h).
inline SoleRoute<CConnectorIn> CConnectorOut::ConfirmedRoute() const
{
    return ::ConfirmedRoute<CConnectorIn>(m_route,
                                          [](const CLink& link) { return link.GetEnd(); });
}

inline SoleRoute<CConnectorOut> CConnectorIn::ConfirmedRoute() const
{
    return ::ConfirmedRoute<CConnectorOut>(m_route,
                                           [](const CLink& link) { return link.GetStart(); });
}

template <class Deliver, class Elsewhere>
inline void CLink::CountedDownstream(Deliver deliver, Elsewhere elsewhere)
{
    if (LinkDepths::Slot* first = m_depths.FirstIfMine()) [[likely]] {
        const int before = first->Get(LinkDepths::kDown);
        if (PassesFreely(kDownstreamOver, before + 1, GetTriggerLimits())) [[likely]] {
            const LinkDepths::OwnLevel level(*first, LinkDepths::kDown, before);
            deliver();
            return;
        }
    }
    elsewhere();
}

template <class Deliver> inline void CLink::CountedDownstreamInAnySlot(Deliver deliver)
{
    const LinkDepths::Level level(m_depths.Mine(), LinkDepths::kDown);
    if (PassesWithinLimit(kDownstreamOver, level.Depth()))
        deliver();
}

inline void CLink::L2R_TriggerId(CallId id)
{
    if (m_end)
        CountedDownstream([this, id] { m_end->L2R_TriggerId(id); },
                          [this, id] { TriggerElsewhere(id); });
}

inline void CLink::PassTrigger(CallId id, CConnectorIn& end, CInst& owner)
{
    CountedDownstream([&end, &owner, id] { end.DeliverTrigger(id, owner); },
                      [&] { PassTriggerElsewhere(id, end, owner); });
}

inline void CConnectorOut::L2R_TriggerId(CallId id)
{
    CConnectorBase::L2R_TriggerId(id);
    const SoleRoute<CConnectorIn> route = ConfirmedRoute();
    if (!route.link) [[unlikely]] {
        SendTrigger(id);
        return;
    }
    route.link->PassTrigger(id, *route.far, *route.owner);
    // A link added during the pass empties the route (the list no longer has one link).
    if (m_route.link != route.link || m_constantSlot) [[unlikely]]
        FinishTrigger(id, 1);
}

inline float CConnectorIn::R2L_GetFloat(CallId id)
{
    if (const SoleRoute<CConnectorOut> route = ConfirmedRoute(); route.link) [[likely]]
        return route.link->Pull<float>(id, *route.far, *route.owner,
                                       [](CConnectorOut& start, CallId call, CInst& owner) {
                                           return start.AnswerFloat(call, owner);
                                       });
    // An unlinked input answers after one more test; a link without route is merged as
    // one of several (the merge of one link is its value).
    return m_links.empty() ? 0.0f : MergedFloat(id);
}
