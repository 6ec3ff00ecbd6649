#pragma once
// The sending end of a wireless link: one input connector; whatever is linked into it
// reaches, without a drawn link, the matching Wireless Ins (same connector type code,
// same name, byte for byte) of the modules nested below its own module, at any depth
// (its targets). Downstream calls that reach it go on through the output of every
// target. A module below that holds an alike Wireless Out of its own takes over the
// reach from there. Type 419 serves the modules beside its own module instead: its scope
// is one level further up, and it never reaches into its own module.
//
// Targets are found by the reach walk (Relink) at fixed moments: after a schematic load
// from the target paths stored with it, after edits, renames and pastes. Every Wireless
// Out of a schematic is in the engine's list of wireless outputs.
#include "engine/protocol/CInst.h"
#include "engine/protocol/ProtocolForwarding.h"

#include <memory>

class CInstWirelessIn;

class CInstWirelessOut : public ComponentForwarding<CInstWirelessOut, CInst> {
public:
    static constexpr int kTypeId = 401;
    static constexpr int kReachUpTypeId = 419;

    // 187 and 202 are earlier fixed variants (View and Preset) built as 401. With an
    // engine it joins the engine's list of wireless outputs.
    CInstWirelessOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Unless the engine is closing: leaves the engine's list and its module's activation
    // list, and its targets forget it.
    ~CInstWirelessOut() override;

    // The input type, the typing state and the target paths (from the scope module).
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    CInst* Clone(CInstCustom* target) override;
    void Unregister() override;
    void Register() override;
    // A typed poly or mono input announces its type once the schematic is loaded.
    void OnAttach() override;
    // Pushes the current value to every target once the schematic is attached.
    void Attach() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    void UpdateInputProperties(int16_t input) override;
    bool IsTemplateInput(int16_t input) override;
    void SetInputType(int index, int type) override;
    bool IsWirelessOut() override { return true; }
    bool IsStreamInput(int16_t input) override;
    bool IsStreamBooleanInput(int16_t input) override;
    bool IsStreamDoubleInput(int16_t input) override;
    bool InputTakesLinkedType(int16_t) override { return true; }
    std::vector<int> GetAllowedInputTypes(int16_t input) override;

    // ---- Downstream, to the output of every target ---------------------------------------
    // Every downstream call that crosses wireless links goes to the output of every
    // target, or, with an answer, of the first target (ComponentForwarding).
    // Targets in reverse order (topmost panel first).
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t) override;
    // True as soon as one target answers true.
    bool L2R_StreamIsActive(CallId id, int16_t) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    // A consumer names a concrete stream type: taken when the input is of that stream
    // kind and passed to the producers, once per call id.
    void R2L_SetInOutType(CallId id, int type, int16_t index) override;
    // Once per call id: appends itself; nothing is passed on.
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t) override;

    // ---- Matching ----------------------------------------------------------------------
    // The input's type code equals type and the name equals name (byte for byte).
    bool Matches(int type, const CString& name) const;
    // Against another component's first output (a Wireless In) or first input (another
    // Wireless Out; false for null).
    bool MatchesByOutput(CInst* component) const;
    bool MatchesByInput(CInst* component) const;
    // Type 419: the scope is one level further up.
    bool ReachesUp() const { return GetTypeId() == kReachUpTypeId; }
    // The module whose nested modules this output reaches; null outside a module.
    CInstCustom* GetScopeModule() const;

    // ---- Targets -----------------------------------------------------------------------
    // Appended when it matches (no source entry is made here).
    bool AddTargetIfMatching(CInstWirelessIn* target);
    // When it matches: at the position (0 for a negative one, appended beyond the end).
    bool InsertTargetAt(CInstWirelessIn* target, int position);
    // The first occurrence.
    void RemoveTarget(CInstWirelessIn* target);
    // Every target forgets this output; the list is emptied.
    void UnlinkTargets();
    // The reach walk from the scope replaces the targets; sources follow. Targets of a
    // View input are ordered by their order keys, which are then renumbered.
    void Relink();
    // After a schematic load: the stored target paths, in stored order; the first path
    // that does not lead to a Wireless In is reported and the search takes over.
    void RelinkFromPaths();
    // The front-panel editor moves a target to another place in the drawing order.
    void MoveTarget(CInstWirelessIn* target, int position);
    // While the engine counts wireless targets, inputs made during the count are left out.
    int CountTargets() const;
    void AppendTargets(std::vector<CInstWirelessIn*>& list) const;
    bool IsLastTarget(const CInstWirelessIn* target) const;
    const std::vector<CInstWirelessIn*>& GetTargets() const { return m_targets; }
    bool HasStoredPaths() const { return m_targetPaths != nullptr; }
    uint8_t GetFlags() const { return m_flags; }
    int GetCreationId() const { return m_creationId; }
    // The input's type; 0 without input.
    int InputType() const;

    // Typed poly or mono inputs of the three kinds (fixed, that kind's stream bit clear).
    bool IsFixedFloatPolyMono() const;
    bool IsFixedBooleanPolyMono() const;
    bool IsFixedDoublePolyMono() const;
    bool IsFixedPolyMono() const;

private:
    friend class ComponentForwarding<CInstWirelessOut, CInst>;
    static constexpr ProtocolReach kUpstreamLevel = ProtocolReach::NOWHERE;
    static constexpr ProtocolReach kDownstreamLevel = ProtocolReach::WIRELESS;
    template <class Result, class Ask, class Neutral>
    Result PassDownstream(int16_t, const char*, Ask ask, Neutral neutral);

    void ForgetStoredPaths();
    void ReportPathFailure(CInst* reached);
    void RelinkTargetOutputs(CallId id);
    void AnnounceInputType();
    template <class F> void ForEachTarget(F f);

    int16_t m_creationId;
    std::vector<CInstWirelessIn*> m_targets;
    // Each path holds its element count first, then the child positions from the scope.
    std::unique_ptr<std::vector<std::vector<int32_t>>> m_targetPaths;
    CallId m_relinkCallId = CallId(-1);
    uint8_t m_flags = 0;
    // Type announcements pass once per call id, so that a chain of wireless links that
    // loops back cannot announce without end.
    CallId m_typeCallId = CallId(-1);
};

extern template class ComponentForwarding<CInstWirelessOut, CInst>;
