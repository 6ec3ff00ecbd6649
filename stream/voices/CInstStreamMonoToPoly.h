#pragma once
// CInstStreamMonoToPoly (type 1167): copies a mono stream into every voice of a poly
// section. Its main-side code (a stream end point, compiled after the main output's
// walks) stores lane 0 of the mono input in all four lanes of a value cell; its poly-side
// code, run in every voice block, copies the cell to the poly output. The voices run
// before the main side's stage, so they hear the value of the sample before.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/image/CVarFeed.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/IStreamEndPoint.h"

#include <memory>

class CInstStreamMonoToPoly : public CInst, public IStreamEndPoint {
public:
    static constexpr int kTypeId = 1167;
    CInstStreamMonoToPoly(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamMonoToPoly() override;

    // ---- Main side (IStreamEndPoint) -------------------------------------------------------
    void CompileEndPoint(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                         int* codeLength) override;
    void AllocateEndPointOffsets(CallId id, int* nextOffset) override;
    void InitEndPointData(CallId id, CSoundProcess* process) override;

    // ---- Poly side (the section's walks through the output) ---------------------------------
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_GetOffset(CallId, int16_t) override { return m_polyOffset; }

    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void L2R_ReLink(CallId id, int16_t input) override;
    void L2R_OffsetChange(CallId id, CInst* source, int16_t input) override;
    bool L2R_StreamIsActive(CallId, int16_t) override { return true; }
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t output) override;

private:
    class VarOwner : public IVarOwner {
    public:
        explicit VarOwner(CInst* component) : m_component(component) {}
        uint32_t NextTriggerId() override { return m_component->NextTriggerId(); }

    private:
        CInst* m_component;
    };

    CallId m_endPointWalkId = CallId(-1);
    CallId m_mainCompileIds[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_polyCompileIds[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    CallId m_mainInitId = CallId(-1);
    CallId m_polyInitId = CallId(-1);
    CallId m_mainOffsetsId = CallId(-1);
    CallId m_polyOffsetsId = CallId(-1);
    CallId m_soundInitId = CallId(-1);
    CallId m_offsetChangeId = CallId(-1);
    int m_polyOffset = 0;
    std::unique_ptr<CCodeImage> m_mainImage;
    std::unique_ptr<CCodeImage> m_polyImage;
    alignas(16) float m_value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    VarOwner m_varOwner{this};
};
