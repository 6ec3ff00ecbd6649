#pragma once
// The modulation matrix: stream sources (inputs from 1) mixed into stream destinations
// (outputs) by a routing text on input 0 (ModRoutes.h). For every routed destination it
// writes the sum of its sources straight into the stream code, four float lanes at a
// time: one load, one add per further source, one store; destinations without a route
// get the engine's zero vector. Both sides keep one unlinked spare connector.
//
// Types: float and boolean streams are mixed as they are (a boolean sum is an OR: an
// all-ones mask is a NaN that wins the add); any other type, double streams included,
// makes both sides Stream (39), and the inputs convert what they receive.
//
// The route tables are rebuilt aside from the text on whatever thread triggers input 0,
// then swapped in under the engine lock; the compile walk and drawing read them under it.
#include "components/logic/ModRoutes.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/SpareConnectors.h"

#include <atomic>

class CInstModMatrix : public CInst {
public:
    CInstModMatrix(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;

    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    // Rebuilding stored links: an index at or beyond a side's spare grows both sides.
    CConnectorIn* GetInputConnector(int16_t index) override;
    CConnectorOut* GetOutputConnector(int16_t index) override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    int R2L_GetOffset(CallId id, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t output) override;
    void L2R_ReLink(CallId id, int16_t input) override;
    bool L2R_StreamIsActive(CallId id, int16_t input) override;
    void R2L_SetInOutType(CallId id, int type, int16_t output) override;

    int GetInputType() const { return m_inputType; }
    int GetOutputType() const { return m_outputType; }
    // A copy of the tables and the text, read under the engine lock.
    ModRoutes GetRoutes() const;
    CString GetText() const;

private:
    static constexpr unsigned kLabelId = 23058; // the catalogue label drawn as the title
    static constexpr int16_t kTextInput = 0;

    int SourceCount() const { return GetInputCount() - 2; }      // without the spare
    int DestinationCount() const { return GetOutputCount() - 1; } // without the spare
    bool HasStreamType() const;
    // Reads the text with `id`, rebuilds the tables aside and swaps them in; true when
    // the text differs from the one last read.
    bool ReadRoutes(CallId id);
    void InstallRoutes(ModRoutes routes);
    void EnsureSpares(bool force);
    void Trim();
    void ApplyTypes();
    void ResetWhenUnlinked();
    void AfterLinkChange();
    bool EmitDestination(int destination, const std::vector<int>& sources, CallId id,
                         CodeBuffer* buffer, int* codeLength);

    bool m_active = false;
    CallId m_activeCallId = CallId(-1);
    std::atomic<bool> m_routesDirty{true};
    CString m_text;
    ModRoutes m_routes;
    std::vector<int> m_outputOffsets;
    std::atomic<bool> m_offsetsAllocated{false}; // read by triggers on any thread
    CallId m_relinkCallId = CallId(-1);
    int m_outputType = 20;
    int m_inputType = 20;
    CallId m_allocCallId = CallId(-1);
    CallId m_initDataCallId = CallId(-1);
    CallId m_compileCallId[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_polyEndPointsCallId = CallId(-1);
    int m_storedType = 20;
    CallId m_setTypeCallId = CallId(-1);
    SpareConnectors<CConnectorIn> m_spareInputs;
    SpareConnectors<CConnectorOut> m_spareOutputs;
};
