#pragma once
// What the multiplexer and the selector share: one data path chosen by an Int index input
// (input 0). Value pulls of an output are answered from the input the subclass names for
// it, neutral (false, 0, 0.0, empty text, null) otherwise; calls that travel downstream
// pass on through the output the subclass names for the input they arrive at. The index
// is read afresh with each pull or call, so the choice follows the index input on every
// thread that pulls; m_selected is therefore atomic (drawing reads it too).
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"

#include <atomic>
#include <span>
#include <cstdint>

class CInstRouterBase : public CInst {
public:
    CInstRouterBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    int GetSelected() const { return int(m_selected.load(std::memory_order_relaxed)); }
    int GetDataType() const { return m_dataType; }

    void OnAttach() override;
    // The count of routed connectors on the growing side (the spare not counted) and the
    // data type; loading rebuilds that side with them.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float scale, int16_t output) override;
    Gdiplus::Font* R2L_GetFont(CallId id, float scale, int16_t output) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;
    PointArrayRef* R2L_GetPointArray(CallId id, int16_t output) override;
    Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId id, int16_t output) override;
    CMemBlock* R2L_GetMem(CallId id, int16_t output) override;
    MemArray* R2L_GetMemArray(CallId id, int16_t output) override;
    BitmapArray* R2L_GetBitmapArray(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;
    CInstModuleGui* R2L_GetModuleGui(CallId id, int16_t output) override;
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom,
                                          int16_t output) override;
    float R2L_BusGetFloat(CString bus, CallId id, int16_t output) override;
    bool R2L_BusGetBoolean(CString bus, CallId id, int16_t output) override;
    int R2L_BusGetInt(CString bus, CallId id, int16_t output) override;
    CString R2L_BusGetString(CString bus, CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_BusGetArea(CString bus, CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_BusGetColor(CString bus, CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_BusGetPen(CString bus, CallId id, float scale, int16_t output) override;
    std::vector<int>* R2L_BusGetIntArray(CString bus, CallId id, int16_t output) override;
    std::vector<float>* R2L_BusGetFloatArray(CString bus, CallId id, int16_t output) override;
    std::vector<CString>* R2L_BusGetStringArray(CString bus, CallId id, int16_t output) override;
    Gdiplus::ColorMatrix* R2L_BusGetColorMatrix(CString bus, CallId id, int16_t output) override;
    void R2L_Redraw(CallId id, int16_t output) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    void R2L_BusSetInOutType(CString bus, CallId id, int type, int16_t output) override;
    void R2L_PresetFloatAutomation(CallId id, float value, int16_t output) override;
    void R2L_PresetFloatAutomationRecording(CallId id, int begin, int16_t output) override;

    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* extra) override;
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void L2R_VoiceNew(CallId id, int voiceId, int note, int velocity, int layer, VoiceManager* manager,
                      int16_t input) override;
    void L2R_VoiceAttack(CallId id, int voiceId, int note, int velocity, int layer, int16_t input) override;
    void L2R_VoiceUpdate(CallId id, int voiceId, int note, int velocity, int layer, int16_t input) override;
    void L2R_VoiceRelease(CallId id, int voiceId, int note, int velocity, int layer, int16_t input) override;
    void L2R_BusTriggerId(CString bus, CallId id, int16_t input) override;

protected:
    static constexpr int16_t kIndexInput = 0;

    // The input that answers a pull of `output`, after the selection update with `id`;
    // null when that output gets the neutral answer.
    virtual CConnectorIn* SourceFor(int16_t output, CallId id) = 0;
    // The output through which a call arriving at `input` travels on, after the
    // selection update with `id`; null when it stops here.
    virtual CConnectorOut* TargetFor(int16_t input, CallId id) = 0;
    // Reads the index input with `id` and stores the clamped choice; true when it changed.
    virtual bool UpdateSelection(CallId id) = 0;

    // The growing side: its routed connectors without the spare, new connectors of type
    // 20 appended to it, and its spare.
    virtual int RoutedCount() const = 0;
    virtual void AppendRouted(int count) = 0;
    virtual CConnectorBase* Spare() const = 0;
    // Every routed connector on both sides takes m_dataType.
    virtual void ApplyDataType() = 0;
    std::span<CConnectorIn* const> DataInputs() const { return std::span(m_inputs).subspan(1); }

    // The first concrete type a link gives becomes the data type; true when it did.
    bool AdoptType(int linkedType);
    // Clamps v to 0 .. last (0 when last is negative) and stores it; true on a change.
    bool StoreSelection(int v, int last);
    // A repaint of the component when its module is the one shown (recorded by the
    // engine when asked off the UI thread).
    void RequestRepaint();
    bool IsStreamData() const;
    // The engine's relink may run now: an engine, and no program change under way.
    bool MayRelink();

    std::atomic<uint32_t> m_selected{0};
    // Set once a compile walk has handed out data offsets (under the engine lock); read by
    // triggers on any thread.
    std::atomic<bool> m_offsetsAllocated{false};
    int m_dataType = 20;
    CallId m_setTypeCallId = CallId(-1);

private:
    template <class Ask> auto FromSource(int16_t output, CallId id, Ask ask) -> decltype(ask(nullptr));
    template <class Send> void ToTarget(int16_t input, CallId id, Send send);
};
