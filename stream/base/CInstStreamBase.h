#pragma once
// CInstStreamBase: the base of every component whose audio behaviour is a piece of
// compiled code. The component owns a private clone of the image its code text
// assembled into (shared process-wide under a code key) and answers the compile walks
// an output end point runs upstream from its inputs, each at most once per call id:
//   offsets  - its outputs, then (after everything upstream) its own variables, take
//              slots in the data block; its "in" variables are bound to what its inputs
//              report;
//   compile  - everything upstream first, then its bytes of the section asked for;
//   init     - everything upstream first, then the initial value of every lane;
//   sound    - a poly section collects the variables its voices must initialise.
// Without an engine (built outside a running schematic) it has no code image: it still
// takes its output slots and forwards every walk.
//
// A subclass constructor registers its code: build the key (class name, or class name
// + ":" + variant), UseCachedCode(key), and only when that fails build the text and
// CompileAndCacheCode(key, text); then bind the text's external symbols. Code texts name
// their connectors "in0", "in1", ... and "out0", "out1", ...; no other variable may
// begin with "in" or "out" (subclasses with named connectors redefine IsInName and
// IsOutName).
//
// Threads: registration takes the engine lock itself; the walks run inside the end
// point's recompilation, which holds it.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/image/CVarFeed.h"
#include "engine/protocol/CInst.h"

#include <memory>
#include <vector>

class CInstStreamBase : public CInst {
public:
    CInstStreamBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamBase() override;

    // ---- Code registration --------------------------------------------------------------
    // Takes a clone of the image cached under key; false without engine or cache entry.
    bool UseCachedCode(const CString& key);
    // Assembles text into the cache under key unless cached, then takes a clone. Does
    // nothing without an engine.
    void CompileAndCacheCode(const CString& key, const CString& text);
    // A clone of the image cached under key, assembled from text first unless cached,
    // for a second form of the component's code; null without an engine.
    std::unique_ptr<CCodeImage> CloneCodeOf(const CString& key, const CString& text);
    CCodeImage* GetCodeImage() const { return m_codeImage.get(); }

    // ---- The code error mark ---------------------------------------------------------------
    // Only a change acts: marking marks the parent module, clearing lets it re-evaluate.
    void SetCodeError();
    void ClearCodeError();
    bool IsErrorMarked() const { return m_codeError; }
    // What the module asks: the mark, while the component is in the running schematic.
    bool HasError() override { return m_codeError && !m_deactivated; }

    // The slot size of a connector type: 32 for double streams, 16 for other streams,
    // 0 otherwise.
    static int ConnectorDataSize(int connectorType);
    // The data-block offset of an output; a bad index shows a message and answers 0.
    int R2L_GetOffset(CallId id, int16_t output) override;
    const std::vector<int>& GetOutputOffsets() const { return m_outOffsets; }

    // ---- Leaving and re-joining the schematic ---------------------------------------------
    // Remove: Unregister (the component's deactivation), then the links are detached.
    void OnRemove() override;
    // Re-insert: the links are re-attached, then Register (re-activation).
    void OnReinsert() override;
    // Deactivation: the parent's mark is re-evaluated without this component, the
    // variables forget the data block, and the engine forgets the component.
    void Unregister() override;
    // Activation: a marked component marks its parent again.
    void Register() override;

    // ---- The compile walks (once per call id) ----------------------------------------------
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void L2R_ReLink(CallId id, int16_t input) override;
    void L2R_OffsetChange(CallId id, CInst* source, int16_t input) override;
    // Generic stream connectors take the family of the type offered.
    void R2L_SetInOutType(CallId id, int type, int16_t index) override;
    bool L2R_StreamIsActive(CallId id, int16_t input) override;
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t output) override;

    // ---- What subclasses redefine ------------------------------------------------------------
    // Per-lane initialisation after the variables were initialised.
    virtual void InitLane(CallId, CSoundProcess*, int /*lane*/, int16_t /*output*/) {}
    // "out..." and "in..." (case-sensitive prefixes).
    virtual bool IsOutName(const CString& name);
    virtual bool IsInName(const CString& name);

protected:
    // A component that assembles its own text, instead of taking a cached clone, hands
    // over its image here (null for none).
    void SetCodeImage(std::unique_ptr<CCodeImage> image) { m_codeImage = std::move(image); }
    // Puts image in place of the current one and hands the current one back, for a
    // component that keeps several texts and runs the one its links call for.
    std::unique_ptr<CCodeImage> ExchangeCodeImage(std::unique_ptr<CCodeImage> image)
    {
        m_codeImage.swap(image);
        return image;
    }
    // Runs `other` in place of the current image, which goes back into `other` having
    // forgotten the data block, as the whole component does on removal. For a component
    // that keeps a second text and picks one as its links call for, before its variables
    // are placed.
    void RunOtherCodeImage(std::unique_ptr<CCodeImage>& other);

private:
    // The component as the owner its variables ask for call ids.
    class VarOwner : public IVarOwner {
    public:
        explicit VarOwner(CInstStreamBase* component) : m_component(component) {}
        uint32_t NextTriggerId() override { return m_component->NextTriggerId(); }

    private:
        CInstStreamBase* m_component;
    };

    bool IsConnectorVariable(const CString& name);
    static void ForgetDataBlock(CCodeImage* image);

    std::unique_ptr<CCodeImage> m_codeImage;
    CallId m_activeQueryId = CallId(-1);
    bool m_activeAnswer = false;
    CallId m_offsetsId = CallId(-1);
    CallId m_initDataId = CallId(-1);
    CallId m_soundInitId = CallId(-1);
    CallId m_endPointWalkId = CallId(-1);
    CallId m_compileIds[kCodeImageSectionCount] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    std::vector<int> m_outOffsets;
    CallId m_typeAdoptionId = CallId(-1);
    CallId m_reLinkId = CallId(-1);
    CallId m_offsetChangeId = CallId(-1);
    bool m_codeError = false;
    bool m_deactivated = false;
    VarOwner m_varOwner{this};
};
