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
#include "engine/CConnectorBase.h"

#include <memory>

class IPolyStreamStartPoint;

class CConnectorOut : public CConnectorBase {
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

    // ---- Downstream, sent down the links ------------------------------------------
    // Every link gets the same call id; a fan-out over several links raises the engine's
    // trigger depth while it runs.
    void L2R_TriggerId(CallId id) override;
    void L2R_BusTriggerId(CString bus, CallId id);
    void L2R_Midi(CallId id, CMidiMessage* message);
    void L2R_MidiAllNotesOff(CallId id);
    void L2R_GetGuiItems(CallId id, GuiItemList* items);
    void L2R_GetPresetInsts(InstList* list);
    // Last link first; stops once the event is marked handled.
    void L2R_Mouse(CallId id, CMouseEvent* event);
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int a, int b, void* extra);
    void L2R_SetVstParameter(CallId id, int parameter, float value);
    void L2R_SetNProgs(CallId id, bool flag);
    void L2R_SetCurrentProg(CallId id, int program);
    void L2R_ClearCurrentProg(int value);
    void L2R_SaveCurrentProg();
    void L2R_SetLock(int lock);
    // The first link's input only.
    RuleObject* L2R_GetRule(CallId id);
    void L2R_ReLink(CallId id);
    void L2R_OffsetChange(CallId id, CInst* source);
    void L2R_ReLinkAll(CallId id);
    void L2R_BusReLink(CString bus, CallId id);
    void L2R_BusOffsetChange(CallId id, CInst* source, CString bus);
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list);
    void L2R_ViewAreaChanged(CallId id);
    void L2R_VoiceNew(CallId id, int a, int b, int c, int d, VoiceManager* manager);
    void L2R_VoiceAttack(CallId id, int a, int b, int c, int d);
    void L2R_VoiceUpdate(CallId id, int a, int b, int c, int d);
    void L2R_VoiceRelease(CallId id, int a, int b, int c, int d);
    void L2R_PolyVoiceNew(CallId id, int voice, float pitch, int a, int b, int c,
                          VoiceManager* manager);
    void L2R_PolyVoiceRelease(CallId id, int voice);
    void L2R_PolyVoiceAttack(CallId id, int voice, float pitch, int a, int b, int c);
    void L2R_PolyVoiceUpdate(CallId id, int voice, float pitch, int a, int b, int c);
    // True as soon as one linked consumer is active.
    bool L2R_StreamIsActive(CallId id);
    // The first answer that is neither 0 nor Template, else 0.
    int L2R_BusGetInputType(CString bus, CallId id);
    // The first linked input whose own type is neither 0 nor Template, else 0.
    int L2R_GetConnectedType(CallId id);
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);
    void L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list);
    // Last link first; the first answer wins.
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point);
    void T_Event(CTimedEventBase* event) override;

    // ---- Typed values: the owner's, converted by this output's type ----------------
    int R2L_GetInt(CallId id) override;
    float R2L_GetFloat(CallId id) override;
    bool R2L_GetBoolean(CallId id) override;
    CString R2L_GetString(CallId id) override;
    std::vector<int>* R2L_GetIntArray(CallId id) override;
    std::vector<float>* R2L_GetFloatArray(CallId id) override;
    std::vector<CString>* R2L_GetStringArray(CallId id) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id) override;
    int R2L_GetOffset(CallId id) override;

    // ---- Upstream requests arriving from the links, answered by the owner ---------
    Gdiplus::RectF* R2L_GetArea(CallId id);
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id);
    PointArrayRef* R2L_GetPointArray(CallId id);
    Gdiplus::Pen* R2L_GetPen(CallId id, float zoom);
    Gdiplus::Font* R2L_GetFont(CallId id, float zoom);
    CMemBlock* R2L_GetMem(CallId id);
    BitmapArray* R2L_GetBitmapArray(CallId id);
    MemArray* R2L_GetMemArray(CallId id);
    Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId id);
    CInstCustom* R2L_GetInstCustom(CallId id);
    CInstModuleGui* R2L_GetModuleGui(CallId id);
    Gdiplus::RectF* R2L_GetViewArea(CallId id);
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom);
    void R2L_Redraw(CallId id);
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area);
    // The owner learns which link the capture came through.
    void R2L_SetMouseCapture(CallId id, CLink* via);
    void R2L_ReleaseMouseCapture(CallId id);
    void R2L_PresetFloatAutomation(CallId id, float value);
    void R2L_PresetFloatAutomationRecording(CallId id, int begin);
    // Passed to the owner only while the output lists a link.
    void R2L_SetInOutType(CallId id, int type);
    bool R2L_GetVstCanDo(CallId id, CString capability);
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list);
    void R2L_BusGetNames(CallId id, BusNameList* names);
    void R2L_BusSetInOutType(CString bus, CallId id, int type);
    float R2L_BusGetFloat(CString bus, CallId id);
    int R2L_BusGetInt(CString bus, CallId id);
    CString R2L_BusGetString(CString bus, CallId id);
    std::vector<float>* R2L_BusGetFloatArray(CString bus, CallId id);
    std::vector<int>* R2L_BusGetIntArray(CString bus, CallId id);
    std::vector<CString>* R2L_BusGetStringArray(CString bus, CallId id);
    Gdiplus::RectF* R2L_BusGetArea(CString bus, CallId id);
    Gdiplus::ARGB* R2L_BusGetColor(CString bus, CallId id);
    Gdiplus::ColorMatrix* R2L_BusGetColorMatrix(CString bus, CallId id);
    Gdiplus::Pen* R2L_BusGetPen(CString bus, CallId id, float zoom);
    void R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list);

    // ---- Stream compilation (engine/CConnectorStreamOut.cpp) --------------------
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
    void RenumberLinks();
    template <class F> void ForEachLink(F f);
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
