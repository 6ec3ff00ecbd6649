#pragma once
// The multiplexer: one data input (1) routed to one of a growing list of outputs, chosen
// by the Int input 0. Whatever arrives at the data input leaves through the chosen output
// only; whatever an output is asked is answered from the data input only when it is the
// chosen one. The data connectors take the type of the first link that gives one, streams
// included: in a stream the chosen output reads the data input's memory and the others
// read 32 bytes of zeros that the multiplexer places in the data block.
#include "codegen/asm/image/CVarScalar.h"
#include "components/logic/CInstRouterBase.h"
#include "engine/protocol/SpareConnectors.h"

class CInstMultiplexer : public CInstRouterBase {
public:
    CInstMultiplexer(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;

    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    // Rebuilding stored links: an index at or beyond the spare grows the outputs.
    CConnectorOut* GetOutputConnector(int16_t index) override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void T_Event(CTimedEventBase* event, int16_t input) override;
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t input) override;
    void L2R_ViewAreaChanged(CallId id, int16_t input) override;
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

    // The zero vector's data offset once allocated.
    int GetZeroOffset() const { return m_zero.GetDataOffset(); }
    int GetParkedOutputCount() const { return m_spares.ParkedCount(); }

private:
    static constexpr unsigned kLabelId = 23642; // the catalogue label drawn as the title
    static constexpr int16_t kDataInput = 1;

    CConnectorIn* SourceFor(int16_t output, CallId id) override;
    CConnectorOut* TargetFor(int16_t input, CallId id) override;
    bool UpdateSelection(CallId id) override;
    CConnectorOut* Chosen() const;
    int RoutedCount() const override;
    void AppendRouted(int count) override;
    CConnectorBase* Spare() const override;
    void ApplyDataType() override;
    void ResetWhenUnlinked();

    SpareConnectors<CConnectorOut> m_spares;
    CVarDouble m_zero{"zero"};
    bool m_active = false;
    CallId m_activeCallId = CallId(-1);
    CallId m_allocCallId = CallId(-1);
    CallId m_initDataCallId = CallId(-1);
    CallId m_compileCallId[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_polyEndPointsCallId = CallId(-1);
    CallId m_relinkCallId = CallId(-1);
};
