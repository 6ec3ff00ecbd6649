#pragma once
// The module input component: inside a module it stands for one of the module's input
// connectors. Components inside link to its single output ("In") as if it were a
// producer; what they ask upstream is passed to the module input connector with the
// same index, which asks the components linked to the module from outside. Triggers that
// reach the module input from outside are passed inside by the module itself.
//
// Typing: a typed module input (created from an old typed id) is fixed to its type; the
// generic one (id 138) adopts the type of what it is linked to inside, and the three
// generic stream types (Stream, StreamBoolean, StreamDouble) stay generic until a
// consumer inside names a concrete poly or mono type with R2L_SetInOutType.
#include "engine/protocol/CInst.h"
#include "engine/protocol/ProtocolForwarding.h"

class CInstAllIn : public ComponentForwarding<CInstAllIn, CInst> {
public:
    // The factory's create operation for the generic id 138 and every typed module input
    // id: the component, its fixed type for a typed id, and, in a module, a new module
    // input connector at the next index. Adding it to the contents is the caller's task.
    static CInst* Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y);

    CInstAllIn(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Deletes a module input connector it holds while removed.
    ~CInstAllIn() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    // A copy of a generic input is generic again; a fixed stream kind stays generic of
    // that kind; a fixed plain type stays as loaded.
    CInst* Clone(CInstCustom* target) override;
    // Takes the module input connector out of the module with all its outside links and
    // keeps it, and its index, for OnReinsert.
    void OnRemove() override;
    // Puts the kept connector back at its index with its links.
    void OnReinsert() override;
    void SetInIndex(int index) override { m_inIndex = index; }
    void UpdateOutputProperties(int16_t output) override;
    bool IsTemplateOutput(int16_t output) override;
    void SetOutputType(int index, int type) override;
    bool IsStreamOutput(int16_t output) override;
    bool IsStreamBooleanOutput(int16_t output) override;
    bool IsStreamDoubleOutput(int16_t output) override;
    bool OutputTakesLinkedType(int16_t) override { return true; }
    std::vector<int> GetAllowedOutputTypes(int16_t output) override;
    // A consumer inside names a concrete stream type: the input maps it to its own stream
    // kind, takes it with the module input connector and passes it outside. Once per
    // call id, so that a loop of modules cannot recurse without end.
    void R2L_SetInOutType(CallId id, int type, int16_t index) override;
    // The property variant answers true.
    virtual bool IsPropertyVariant() { return false; }

    // ---- Forwarded to the module input connector ---------------------------------------
    // Every upstream request that reaches a module boundary passes to the module input
    // connector (ComponentForwarding); the neutral answer while the index is unset (with a
    // message naming the operation) or the port is missing. The stream walks end where
    // they come back to this input round a loop without a stream component.
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t) override;
    void R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t) override;
    void R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                        CodeBuffer* buffer, int* codeLength, int16_t) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t) override;
    // Records the sound process, then passes the call on.
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t) override;
    void R2L_BusInitData(CString bus, CallId id, void* data, int16_t) override;
    void R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t) override;
    int R2L_GetOffset(CallId id, int16_t) override;
    int R2L_BusGetOffset(CString bus, CallId id, int16_t) override;
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t) override;
    // Null without a message while the index is unset.
    CInstModuleGui* R2L_GetModuleGui(CallId id, int16_t) override;

    // ---- Typing state --------------------------------------------------------------------
    // Fixed, float-stream bit clear, type Poly, Mono or Mono4.
    bool IsFixedFloatPolyMono() const;
    // Fixed, boolean-stream bit clear, type PolyBoolean or MonoBoolean.
    bool IsFixedBooleanPolyMono() const;
    // Fixed, double-stream bit clear, type PolyDouble, MonoDouble or Mono4Double.
    bool IsFixedDoublePolyMono() const;
    // Any of the three: a typed poly or mono module input of earlier versions.
    bool IsFixedPolyMono() const;
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }
    int GetInIndex() const { return m_inIndex; }
    int GetCreationId() const { return m_creationId; }
    const CString& GetLabel() const { return m_label; }
    void SetLabel(const CString& label) { m_label = label; }
    // The module input connector held while the component is removed.
    CConnectorIn* GetRemovedConnector() const { return m_removedConnector; }

private:
    friend class ComponentForwarding<CInstAllIn, CInst>;
    static constexpr ProtocolReach kUpstreamLevel = ProtocolReach::BOUNDARIES;
    static constexpr ProtocolReach kDownstreamLevel = ProtocolReach::NOWHERE;
    template <class Result, class Ask, class Neutral>
    Result PassUpstream(int16_t, const char* name, Ask ask, Neutral neutral);

    // The output's type, 0 without output.
    int OwnType() const;
    // The module input connector this component serves; null with a message (naming the
    // operation) while the index is unset.
    CConnectorIn* Port(const char* operation);
    CConnectorIn* PortIfSet() const;
    void ResolveModuleTypes();
    void ForwardInitData(CallId id, CSoundProcess* process);

    // The stream walks now passing through this input, one bit each.
    enum StreamWalk : uint16_t {
        kWalkAllocateOffsets = 1 << 0,
        kWalkBusAllocateOffsets = 1 << 1,
        kWalkCompile = 1 << 2,
        kWalkBusCompile = 1 << 3,
        kWalkInitSound = 1 << 4,
        kWalkInitData = 1 << 5,
        kWalkBusInitData = 1 << 6,
        kWalkBusInitSound = 1 << 7,
        kWalkGetOffset = 1 << 8,
        kWalkBusGetOffset = 1 << 9,
    };

    int16_t m_creationId;
    CString m_label;
    CConnectorIn* m_removedConnector = nullptr;
    int m_inIndex = -1;
    uint8_t m_flags = 0;
    CallId m_typeCallId = CallId(-1);
    uint16_t m_streamWalks = 0;
};

extern template class ComponentForwarding<CInstAllIn, CInst>;
