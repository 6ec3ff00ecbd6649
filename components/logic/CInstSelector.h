#pragma once
// The selector, the multiplexer's mirror: a growing list of data inputs (from 1), one
// output, the choice on the Int input 0. A pull of the output is answered from the chosen
// input; calls travelling downstream pass only when they arrive at the chosen input. In a
// stream the output reads the chosen input's memory, and a change of the choice moves
// the output's offset. Type id 444 is an older id of the same component; it is always
// registered as 137.
#include "components/logic/CInstRouterBase.h"
#include "engine/protocol/SpareConnectors.h"

class CInstSelector : public CInstRouterBase {
public:
    static constexpr int kTypeId = 137;

    CInstSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;

    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    // Rebuilding stored links: an index at or beyond the spare grows the inputs.
    CConnectorIn* GetInputConnector(int16_t index) override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void T_Event(CTimedEventBase* event, int16_t input) override;
    void L2R_OffsetChange(CallId id, CInst* source, int16_t input) override;
    void L2R_BusOffsetChange(CallId id, CInst* source, CString bus, int16_t input) override;
    void L2R_ReLink(CallId id, int16_t input) override;
    void L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                       int16_t input) override;

    void R2L_ReleaseMouseCapture(CallId id, int16_t output) override;
    void R2L_BusGetNames(CallId id, BusNameList* names, int16_t output) override;
    void R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t output) override;
    void R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                        int* codeLength, int16_t output) override;
    void R2L_BusInitData(CString bus, CallId id, void* data, int16_t output) override;
    void R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t output) override;
    int R2L_BusGetOffset(CString bus, CallId id, int16_t output) override;

    int R2L_GetOffset(CallId id, int16_t output) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t output) override;
    void R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                       int16_t output) override;
    bool L2R_StreamIsActive(CallId id, int16_t input) override;
    void R2L_SetInOutType(CallId id, int type, int16_t output) override;

    int GetParkedInputCount() const { return m_spares.ParkedCount(); }

private:
    static constexpr unsigned kLabelId = 25209; // the catalogue label drawn as the title
    CConnectorIn* SourceFor(int16_t output, CallId id) override;
    CConnectorOut* TargetFor(int16_t input, CallId id) override;
    bool UpdateSelection(CallId id) override;
    CConnectorIn* Chosen() const;
    int ChosenIndex() const { return int(m_selected.load(std::memory_order_relaxed)) + 1; }
    CConnectorOut* Output() const { return m_outputs.empty() ? nullptr : m_outputs[0]; }
    int RoutedCount() const override;
    void AppendRouted(int count) override;
    CConnectorBase* Spare() const override;
    void ApplyDataType() override;
    void ResetWhenUnlinked();
    // Offsets are allocated and the output's readers must fetch the new one.
    void SendOffsetChange(CallId id);

    SpareConnectors<CConnectorIn> m_spares;
    bool m_active = false;
    CallId m_activeCallId = CallId(-1);
    CallId m_allocCallId = CallId(-1);
    CallId m_initSoundCallId = CallId(-1);
    CallId m_initDataCallId = CallId(-1);
    CallId m_compileCallId[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_polyEndPointsCallId = CallId(-1);
    CallId m_relinkCallId = CallId(-1);
    CallId m_offsetChangeCallId = CallId(-1);
};
