#pragma once
// An output connector: where the green road starts. When the owner's value changes it
// sends a trigger through its output (L2R_TriggerId), which passes it down every link
// in list order; every other downstream call leaves the same way (mouse events and
// mouse-position queries in reverse order, topmost first, until one takes them).
// Requests arriving from links are answered by the owner's operation of the same name
// with this output's index; the four plain values are converted from the output's own
// type to the type asked for:
//   Boolean from String: "TRUE", "YES", "T", "Y" or "ON" after upper-casing (no trim);
//   Int from Float: x + 0.00001 (x >= 0 or NaN) or x - 0.00001, truncated;
//   String from Float: "%g", or "%.8g" with "Display exact floats";
//   arrays: their element count as numbers, their elements joined by CR LF as text.
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/ProtocolForwarding.h"

#include <memory>

class CConnectorIn;
class IPolyStreamStartPoint;

// Every upstream request is answered by the owner with this output's index; every
// downstream call goes to every link when it has no answer, to the first link otherwise
// (ConnectorForwarding). Those below do more.
// Final, so that calls through an output pointer on the green road are direct.
class CConnectorOut final : public ConnectorForwarding<CConnectorOut, CConnectorBase> {
public:
    CConnectorOut(CInst* owner, int index, int16_t xOffset, int16_t yOffset);
    ~CConnectorOut() override;

    bool IsInput() const override { return false; }
    CString GetLabel() const override;
    bool BelongsToSoundProcess(CSoundProcess* process) override;

    // ---- The link list (as CConnectorIn, with the start ordinals) ------------------
    int AddLink(CLink* link, bool renumber, bool sort);
    // Removes every occurrence and renumbers the rest.
    void RemoveLink(CLink* link) override;
    void ReinsertLink(CLink* link);
    void DetachAllLinks();
    void ReattachAllLinks();
    // After a link was made, removed or restored: the owner updates and every link
    // relinks.
    void OnLinksChanged();
    void CollectPolyEndPoints(CallId id, PolyEndPointList* list);
    // After the list or the end of its one link changed (SoleRoute.h).
    void RefreshRoute();

    // ---- Downstream, sent down the links ------------------------------------------
    // Every link gets the same call id, a link the trigger itself adds behind the one
    // being passed too; a fan-out over several links raises the engine's trigger depth
    // while it runs. A single link is passed inline (at the end of CConnectorIn.h).
    inline void L2R_TriggerId(CallId id) override;
    // Last link first; stops once the event is marked handled.
    void L2R_Mouse(CallId id, CMouseEvent* event);
    void L2R_ReLinkAll(CallId id);
    // True as soon as one linked consumer is active.
    bool L2R_StreamIsActive(CallId id);
    // The first answer that is neither 0 nor Template, else 0.
    int L2R_BusGetInputType(CString bus, CallId id);
    // The first linked input whose own type is neither 0 nor Template, else 0.
    int L2R_GetConnectedType(CallId id);
    // Stream (bus) outputs only.
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);
    void L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list);
    // Last link first; the first answer wins.
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point);
    // Several links: the event hears of the fan-out before each delivery.
    void T_Event(CTimedEventBase* event) override;

    // ---- Typed values: the owner's, converted by this output's type ----------------
    int R2L_GetInt(CallId id) override { return m_owner ? AnswerInt(id, *m_owner) : 0; }
    // A Float or Value output hands the request to its owner within the caller's frame.
    float R2L_GetFloat(CallId id) override
    {
        return m_owner ? AnswerFloat(id, *m_owner) : ConvertedFloat(id);
    }
    // The same with the owner an input remembered for its route (SoleRoute.h).
    float AnswerFloat(CallId id, CInst& owner)
    {
        const int type = GetType();
        if (type == ctFloat || type == ctValue)
            return owner.R2L_GetFloat(id, Index());
        return ConvertedFloat(id);
    }
    bool R2L_GetBoolean(CallId id) override { return m_owner && AnswerBoolean(id, *m_owner); }
    CString R2L_GetString(CallId id) override
    {
        return m_owner ? AnswerString(id, *m_owner) : CString();
    }
    // The same three with the owner an input remembered for its route.
    int AnswerInt(CallId id, CInst& owner);
    bool AnswerBoolean(CallId id, CInst& owner);
    CString AnswerString(CallId id, CInst& owner);
    int R2L_GetOffset(CallId id) override;

    // ---- Upstream requests arriving from the links, answered by the owner ---------
    // The owner learns which link the capture came through.
    void R2L_SetMouseCapture(CallId id, CLink* via);
    // Passed to the owner only while the output lists a link.
    void R2L_SetInOutType(CallId id, int type);
    // The owner's end points, then those downstream; stream (bus) outputs only.
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);
    void R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list);

    // ---- Stream compilation (engine/sound/CConnectorStreamOut.cpp) --------------
    // A stream output passes the walks to its owner with its index, once per call id
    // (and section). A green output (String, Float, Int, Boolean, Value) that feeds a
    // stream owns a constant slot instead: its owner's value as four floats in the data
    // block, rewritten whenever the output sends a trigger.
    static bool IsGreenType(int type);
    void R2L_AllocateOffsets(CallId id, int* nextOffset);
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength);
    void R2L_InitData(CallId id, CSoundProcess* process);
    int R2L_InitSound(CallId id, PolySectionRecord* record);
    // Writes the value four times at the poly offset (poly) or the offset of the block.
    void FillConstantSlot(BYTE* dataBlock, bool poly);
    // The sound process goes away: the slot forgets it.
    void ForgetSoundProcess(CSoundProcess* process);
    // Takes the owner's value again and writes it into the sound process and the voices
    // of the poly section it feeds. Any thread; no lock (whole 32-bit stores).
    void RefreshConstantSlot(CallId id);
    bool HasConstantSlot() const { return m_constantSlot != nullptr; }
    // Bus requests pass to the owner; allocation once per call id.
    void R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator);
    int R2L_BusGetOffset(CString bus, CallId id);
    void R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                        CodeBuffer* buffer, int* codeLength);
    void R2L_BusInitData(CString bus, CallId id, void* data);
    void R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record);

private:
    friend class ConnectorForwarding<CConnectorOut, CConnectorBase>;
    template <ProtocolDirection D, class Result, class Ask, class AskComponent, class Neutral>
    Result Pass(Ask ask, AskComponent askOwner, Neutral neutral);
    void RenumberLinks();
    float ConvertedFloat(CallId id);
    template <class F> void ForEachLink(F f, size_t from = 0);
    // The route of the one link while the link still ends at the remembered input.
    inline SoleRoute<CConnectorIn> ConfirmedRoute() const;
    // The trigger of an output without exactly one link: the fan-out, then the constant
    // slot's refresh.
    void SendTrigger(CallId id);
    // After the links before position from were passed: the links from there on, then
    // the constant slot's refresh.
    void FinishTrigger(CallId id, size_t from);
    int16_t Index() const { return int16_t(m_index); }
    // The owner's string is one of the words that read as true.
    static bool IsTrueWord(const CString& text);

    // The constant slot of a green output that feeds a stream.
    struct ConstantSlot {
        CallId lastInitId = CallId(-1);
        int offset = 0;
        float value = 0.0f;
        int polyOffset = 0;
        CSoundProcess* soundProcess = nullptr;
        IPolyStreamStartPoint* polyStartPoint = nullptr;
    };
    ConstantSlot& EnsureConstantSlot();
    bool NotifyingCompile() const;
    std::unique_ptr<ConstantSlot> m_constantSlot;
    CallId m_lastOffsetsId = CallId(-1);
    CallId m_lastCompileIds[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_lastGetOffsetId = CallId(-1);
    int m_cachedOffset = 0;
};

extern template class ConnectorForwarding<CConnectorOut, CConnectorBase>;

// The inline trigger pass needs the link and the input connector.
#include "engine/protocol/CLink.h"
