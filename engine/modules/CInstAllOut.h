#pragma once
// The module output component: inside a module it stands for one of the module's output
// connectors. Components inside link into its single input ("Out") as if it were a
// consumer; what reaches it downstream (triggers, MIDI, drawing, relinking) leaves
// through the module output connector with the same index to every outside link. What
// is asked of the module output from outside is passed inside by the module itself.
//
// Typing as for CInstAllIn, on its input: fixed for the old typed ids, adopted from the
// linked producer for the generic id 139, and generic stream kinds that pass a concrete
// type announced from outside on to the producers inside.
#include "engine/protocol/CInst.h"
#include "engine/protocol/ProtocolForwarding.h"

class CInstAllOut : public ComponentForwarding<CInstAllOut, CInst> {
public:
    // The factory's create operation for the generic id 139 and every typed module output
    // id: the component, its fixed type for a typed id, its entry in the engine's list
    // of new components, and, in a module, a new module output connector at the next
    // index. Adding it to the contents is the caller's task.
    static CInst* Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y);

    CInstAllOut(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Deletes a module output connector it holds while removed.
    ~CInstAllOut() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    CInst* Clone(CInstCustom* target) override;
    void OnRemove() override;
    void OnReinsert() override;
    // A typed poly or mono module output relinks once the schematic is loaded.
    void OnAttach() override;
    void SetOutIndex(int index) override { m_outIndex = index; }
    void UpdateInputProperties(int16_t input) override;
    bool IsTemplateInput(int16_t input) override;
    void SetInputType(int index, int type) override { SetInputType(index, type, true); }
    // With updateFlags off the typing state stays as it is (the module sets a stream
    // type this way).
    void SetInputType(int index, int type, bool updateFlags);
    bool IsStreamInput(int16_t input) override;
    bool IsStreamBooleanInput(int16_t input) override;
    bool IsStreamDoubleInput(int16_t input) override;
    bool InputTakesLinkedType(int16_t) override { return true; }
    std::vector<int> GetAllowedInputTypes(int16_t input) override;
    // Once per call id: a typed poly or mono output announces its type to the producers
    // inside; any other passes the relink outside.
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    // Once per call id: a stream output takes the concrete type announced from outside
    // with its module output connector and passes it inside.
    void R2L_SetInOutType(CallId id, int type, int16_t index) override;
    // The property variant answers true.
    virtual bool IsPropertyVariant() { return false; }

    // ---- Forwarded to the module output connector --------------------------------------
    // Every downstream call that reaches a module boundary passes to the module output
    // connector (ComponentForwarding); the neutral answer while the index is unset (with a
    // message naming the operation) or the port is missing.
    // Asks the module output connector once per call id and answers the same again.
    bool L2R_StreamIsActive(CallId id, int16_t) override;

    // ---- Typing state (as CInstAllIn's) -----------------------------------------------
    bool IsFixedFloatPolyMono() const;
    bool IsFixedBooleanPolyMono() const;
    bool IsFixedDoublePolyMono() const;
    bool IsFixedPolyMono() const;
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }
    int GetOutIndex() const { return m_outIndex; }
    int GetCreationId() const { return m_creationId; }
    const CString& GetLabel() const { return m_label; }
    void SetLabel(const CString& label) { m_label = label; }
    CConnectorOut* GetRemovedConnector() const { return m_removedConnector; }

private:
    friend class ComponentForwarding<CInstAllOut, CInst>;
    static constexpr ProtocolReach kUpstreamLevel = ProtocolReach::NOWHERE;
    static constexpr ProtocolReach kDownstreamLevel = ProtocolReach::BOUNDARIES;
    template <class Result, class Ask, class Neutral>
    Result PassDownstream(int16_t, const char* name, Ask ask, Neutral neutral);

    int OwnType() const;
    CConnectorOut* Port(const char* operation);
    CConnectorOut* PortIfSet() const;
    void ResolveModuleTypes();

    int16_t m_creationId;
    CallId m_activityCallId = CallId(-1);
    uint8_t m_activityAnswer = 0;
    CallId m_typeCallId = CallId(-1);
    CString m_label;
    uint8_t m_flags = 0;
    CConnectorOut* m_removedConnector = nullptr;
    int m_outIndex = -1;
    CallId m_relinkCallId = CallId(-1);
};

extern template class ComponentForwarding<CInstAllOut, CInst>;
