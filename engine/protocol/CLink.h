#pragma once
// A link joins one output connector (its start) to one input connector (its end) inside
// one module, which owns it. Downstream calls travel from the start to the end,
// upstream requests from the end to the start. Because schematics may loop, a link
// counts how deeply each thread's chain is nested in it in each direction (LinkDepths.h):
// from the trigger limit L on it marks itself and its module, and from L + M on it cuts
// the chain (the limit pair of TriggerLimit.h).
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/protocol/LinkDepths.h"
#include "engine/protocol/ProtocolForwarding.h"
#include "engine/protocol/ProtocolTypes.h"
#include "engine/protocol/TriggerLimit.h"
#include "platform/mfc/CArchive.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Every protocol operation passes through a link: downstream calls to the end connector,
// upstream requests to the start connector, the neutral answer without that connector
// (ConnectorForwarding); those below do more.
class CLink final : public ConnectorForwarding<CLink> {
public:
    enum Flags : uint8_t {
        kDetachedFromEnd = 0x01,   // out of the end's list, still in the start's
        kDetachedFromStart = 0x02, // out of the start's list, still in the end's
        kDownstreamOver = 0x04,    // the last trigger through the link reached the limit
        kCapturePath = 0x08,       // a component behind the start holds the mouse capture
        kUpstreamOver = 0x10,      // the last value request reached the limit
        kStraightEnd = 0x20,       // the drawn link ends with a straight segment
    };

    explicit CLink(CInstCustom* module);
    CLink(const CLink&) = delete;
    CLink& operator=(const CLink&) = delete;
    // Frees only what the link owns; the connectors are left alone (see Destroy).
    virtual ~CLink();

    // ---- Connecting ------------------------------------------------------------
    // Out of the current start's list, then appended to the new one (renumbering it).
    void SetStart(CConnectorOut* start);
    void SetEnd(CConnectorIn* end);
    // The same, but the link takes the stored place in the connector's list (ordinal),
    // the list being ordered by the stored places: a stored link made again.
    void SetStartAt(CConnectorOut* start, int ordinal);
    void SetEndAt(CConnectorIn* end, int ordinal);
    CConnectorOut* GetStart() const { return m_start; }
    CConnectorIn* GetEnd() const { return m_end; }
    CInstCustom* GetModule() const { return m_module; }
    uint8_t GetStartOrdinal() const { return m_startOrdinal; }
    uint8_t GetEndOrdinal() const { return m_endOrdinal; }
    void SetStartOrdinal(int ordinal) { m_startOrdinal = uint8_t(ordinal); }
    void SetEndOrdinal(int ordinal) { m_endOrdinal = uint8_t(ordinal); }
    uint8_t GetFlags() const { return m_flags; }
    // The link's place in its module's link list, which is the stored order: the module
    // gives rising places to links as they join, and a link put back after a detach goes
    // back among the others by its place, so an undone removal saves as before.
    uint32_t GetModulePlace() const { return m_modulePlace; }
    void SetModulePlace(uint32_t place) { m_modulePlace = place; }
    bool IsOverLimit() const { return (m_flags & (kDownstreamOver | kUpstreamOver)) != 0; }
    // Over all threads.
    int16_t GetDownstreamDepth() const { return int16_t(m_depths.Total(LinkDepths::kDown)); }
    int16_t GetUpstreamDepth() const
    {
        return int16_t(m_depths.Total(LinkDepths::kUp) + m_depths.Total(LinkDepths::kArray));
    }

    Gdiplus::ARGB GetStartColour(float amount) const;
    int GetEndIndex() const;
    // The start's number among all connectors of its owner: inputs first.
    int GetStartConnectorNumber() const;
    int GetStartType() const;

    // ---- Removing and restoring --------------------------------------------------
    // Out of both connectors and the module. With notify both ends hear of it, and a
    // link that was over the limit re-triggers its end once and lets the module clear
    // its mark.
    void Detach(bool notify);
    // The undo of Detach: back into both lists and the module; re-marks the module when
    // the link was over the limit.
    void Attach();
    // Used when a component is removed: the link leaves the other connector and the
    // module but stays in the list of the removed component's connector.
    void DetachFromInput();
    void DetachFromOutput();
    void ReattachToInput();
    void ReattachToOutput();
    // Components that run loops of their own report the limit on a link with this.
    bool SetTriggerLimitError(bool on, bool upstream);
    // Out of every list it is still in, then deleted. A link taken out of its module
    // (detached, or on a removed component) does not touch the module again.
    void Destroy();
    // The module was deleted while the link sat on a removed component.
    void ForgetModule() { m_module = nullptr; }

    // ---- Bend points -----------------------------------------------------------------
    // Null until the link has bend points.
    CLinkPoints* GetPoints() const { return m_points.get(); }
    CLinkPoints& CreatePoints();
    // The link has no bend-point list any more.
    void DeletePoints() { m_points.reset(); }
    void SetStraightEnd(bool straight);
    bool HasStraightEnd() const { return (m_flags & kStraightEnd) != 0; }

    // ---- Drawing (engine/modules/LinkDraw.cpp) -----------------------------------------
    // Draws the link at the zoom. A highlighted link being dragged ends at endOverride
    // when both its coordinates are above 0; colourAmount lightens or darkens the type
    // colour. Nothing without both connectors or when the ends coincide.
    void Draw(Gdiplus::Graphics* graphics, float zoom, bool highlighted,
              const Gdiplus::PointF* endOverride, float colourAmount);

    // ---- Link record -----------------------------------------------------------------
    // The stored record: bend points (the straight end as a last marker entry), the
    // positions of both components in the module's component list, both connector
    // indexes and both ordinals. Refuses a link whose points, or whose place in a
    // connector's list, the record cannot hold.
    void SaveBin(CArchive& ar);
    // Reads the record and connects the link to the components it names among the
    // module's components; a record that names no such connectors leaves it
    // unconnected. The deliverables draw no links: they read the points and drop them.
    void LoadBin(CArchive& ar, int16_t fileVersion);
    // The fewest bytes one stored link record takes in a file of the version.
    static ULONGLONG MinStoredBytes(int16_t fileVersion);

    // ---- Downstream, to the end connector ------------------------------------------
    // Counted per level: a trigger at a nesting of L + M or more goes no further. Inline
    // (below), as are the plain value requests: a connector passes them through its link
    // within its own frame.
    [[gnu::always_inline]] inline void L2R_TriggerId(CallId id);
    // The same for an output whose route (SoleRoute.h) names this link's end and owner.
    [[gnu::always_inline]] inline void PassTrigger(CallId id, CConnectorIn& end, CInst& owner);
    // Kinds 2 and 4 pass only along the capture path; kind 0 ends the capture path.
    void L2R_Mouse(CallId id, CMouseEvent* event);
    void L2R_ReLinkAll(CallId id);
    // Once per call id, shared with R2L_GetPolyStreamEndPoints.
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);

    // ---- Upstream, to the start connector ------------------------------------------
    // Counted per level: a request at a nesting of L + M or more answers the neutral value.
    [[gnu::always_inline]] inline int R2L_GetInt(CallId id);
    [[gnu::always_inline]] inline float R2L_GetFloat(CallId id);
    // The same for an input whose route names this link's start and owner: answer is
    // the start's Answer... operation of the type asked for, or a function object calling
    // it (which the hot float request passes, so that the answer compiles inline).
    template <class T, class Answer>
    [[gnu::always_inline]] T Pull(CallId id, CConnectorOut& start, CInst& owner, Answer answer)
    {
        return PassUpstream<T>(
            [&start, &owner, answer, id] { return std::invoke(answer, start, id, owner); },
            [&] { return PullElsewhere<T>(id, start, owner, answer); });
    }
    [[gnu::always_inline]] inline bool R2L_GetBoolean(CallId id);
    CString R2L_GetString(CallId id);
    // Counted by the outermost request, which sets or clears the upstream mark.
    std::vector<int>* R2L_GetIntArray(CallId id);
    std::vector<float>* R2L_GetFloatArray(CallId id);
    std::vector<CString>* R2L_GetStringArray(CallId id);
    // Marks the link as the capture path and passes itself along.
    void R2L_SetMouseCapture(CallId id);
    void R2L_ReleaseMouseCapture(CallId id);
    void R2L_SetInOutType(CallId id, int type);
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);

private:
    friend class ConnectorForwarding<CLink>;
    template <ProtocolDirection D, class Result, class Ask, class AskComponent, class Neutral>
    Result Pass(Ask ask, AskComponent, Neutral neutral);
    void NotifyEnds();
    // Sets or clears a limit flag; a change marks or clears the module. Checked on every
    // pass, changed seldom, so the check is inline.
    void UpdateLimitFlag(uint8_t flag, bool over)
    {
        if (((m_flags & flag) != 0) != over)
            ChangeLimitFlag(flag, over);
    }
    void ChangeLimitFlag(uint8_t flag, bool over);
    void RequestLimitRepaint();
    template <class T, class Ask> [[gnu::always_inline]] inline T CountedUpstream(Ask ask);
    // The same for a link whose start is known. A thread that owns the first depth slot and
    // passes freely (PassesFreely) steps the slot inline without testing for sharing; every
    // other pass runs elsewhere(), out of line, in full (a pass in any slot), so that the
    // common pass keeps few values of its own across calls.
    template <class T, class Ask, class Elsewhere>
    [[gnu::always_inline]] inline T PassUpstream(Ask ask, Elsewhere elsewhere);
    template <class T, class Ask> [[gnu::always_inline]] inline T PassUpstreamInAnySlot(Ask ask);
    template <class T, class Ask> [[gnu::noinline]] T PassUpstreamElsewhere(const Ask& ask);
    template <class T, class Answer>
    [[gnu::noinline]] T PullElsewhere(CallId id, CConnectorOut& start, CInst& owner, Answer answer);
    // The limit was reached, or the last pass had reached it: the flag follows, and only
    // a nesting from limit + margin on is cut. Out of line: a pass that needs it is rare,
    // and the pass then keeps nothing of its own across the call.
    bool ContinuesOverLimit(uint8_t flag, int depth, TriggerLimits limits);
    // The common pass: below the limit, and the flag is clear, so the flag stays as it is.
    bool PassesFreely(uint8_t flag, int depth, TriggerLimits limits) const
    {
        return depth < limits.limit && (m_flags.load(std::memory_order_relaxed) & flag) == 0;
    }
    bool PassesWithinLimit(uint8_t flag, int depth)
    {
        const TriggerLimits limits = GetTriggerLimits();
        if (PassesFreely(flag, depth, limits)) [[likely]]
            return true;
        return ContinuesOverLimit(flag, depth, limits);
    }
    // As the upstream pair.
    template <class Deliver, class Elsewhere>
    [[gnu::always_inline]] inline void CountedDownstream(Deliver deliver, Elsewhere elsewhere);
    template <class Deliver>
    [[gnu::always_inline]] inline void CountedDownstreamInAnySlot(Deliver deliver);
    void TriggerElsewhere(CallId id);
    void PassTriggerElsewhere(CallId id, CConnectorIn& end, CInst& owner);
    template <class T, class Ask> T* CountedOutermost(Ask ask);
    void ReadPoints(CArchive& ar, int16_t fileVersion);

    // What a pass reads comes first: both ends, the flags and the first thread's depths
    // share a cache line.
    CConnectorOut* m_start = nullptr;
    CConnectorIn* m_end = nullptr;
    // Limit flags change on whichever thread runs a chain.
    std::atomic<uint8_t> m_flags{0};
    uint8_t m_startOrdinal = 0;
    uint8_t m_endOrdinal = 0;
    // Each thread's nesting in both directions. Plain value requests and array requests
    // count apart (see CountedOutermost), and each sees the sum of both.
    LinkDepths m_depths;
    CInstCustom* m_module;
    std::unique_ptr<CLinkPoints> m_points;
    CallId m_lastPolyId = CallId(-1);
    uint32_t m_modulePlace = 0;
};

extern template class ConnectorForwarding<CLink>;

// ---- The green road, inline ----------------------------------------------------------

template <class T, class Ask> inline T CLink::CountedUpstream(Ask ask)
{
    if (!m_start)
        return T();
    return PassUpstream<T>(ask, [&] { return PassUpstreamElsewhere<T>(ask); });
}

template <class T, class Ask, class Elsewhere>
inline T CLink::PassUpstream(Ask ask, Elsewhere elsewhere)
{
    if (LinkDepths::Slot* first = m_depths.FirstIfMine()) [[likely]] {
        const int before = first->Get(LinkDepths::kUp);
        const int depth = before + 1 + first->Get(LinkDepths::kArray);
        if (PassesFreely(kUpstreamOver, depth, GetTriggerLimits())) [[likely]] {
            const LinkDepths::OwnLevel level(*first, LinkDepths::kUp, before);
            return ask();
        }
    }
    return elsewhere();
}

template <class T, class Ask> inline T CLink::PassUpstreamInAnySlot(Ask ask)
{
    LinkDepths::Slot& mine = m_depths.Mine();
    const LinkDepths::Level level(mine, LinkDepths::kUp);
    const int depth = level.Depth() + mine.Get(LinkDepths::kArray);
    if (PassesWithinLimit(kUpstreamOver, depth))
        return ask();
    return T();
}

template <class T, class Ask> T CLink::PassUpstreamElsewhere(const Ask& ask)
{
    return PassUpstreamInAnySlot<T>(ask);
}

template <class T, class Answer>
T CLink::PullElsewhere(CallId id, CConnectorOut& start, CInst& owner, Answer answer)
{
    return PassUpstreamInAnySlot<T>([&] { return std::invoke(answer, start, id, owner); });
}

inline int CLink::R2L_GetInt(CallId id)
{
    return CountedUpstream<int>([this, id] { return m_start->R2L_GetInt(id); });
}

inline float CLink::R2L_GetFloat(CallId id)
{
    return CountedUpstream<float>([this, id] { return m_start->R2L_GetFloat(id); });
}

inline bool CLink::R2L_GetBoolean(CallId id)
{
    return CountedUpstream<bool>([this, id] { return m_start->R2L_GetBoolean(id); });
}

// The trigger pass needs the input connector, whose single-link value request needs this
// class: both inline definitions sit at the end of CConnectorIn.h.
#include "engine/protocol/CConnectorIn.h"
