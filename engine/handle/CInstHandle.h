#pragma once
// The editor's name for one component. A handle is a small value that owns nothing and
// does not keep its component alive; an empty handle answers every question with a
// neutral value (false, 0, -1, an empty string or an empty handle).
#include "engine/protocol/ComponentPaths.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class CConnectorBase;
class CInst;
class CInstCustom;

class CInstHandle {
public:
    CInstHandle() = default;
    explicit CInstHandle(CInst* component) : inst(component) {}

    bool IsEmpty() const { return inst == nullptr; }
    CInst* Get() const { return inst; }
    // Handles compare by component only.
    bool operator==(const CInstHandle& other) const { return inst == other.inst; }

    // ---- Identity and type ---------------------------------------------------------
    CInstHandle GetParent() const;
    // The position of the first handle with the same component; -1 when none.
    int IndexIn(const std::vector<CInstHandle>& handles) const;
    int GetTypeId() const;
    CString GetName() const;
    bool IsModule() const;
    bool IsWireless() const;
    bool IsWirelessOut() const;
    bool IsWirelessOut401() const;
    bool IsWirelessOut419() const;
    bool IsResizable() const;

    // ---- Connectors: a combined index names input i below the input count, then the
    // outputs; every other value names nothing ------------------------------------------
    int GetConnectorCount() const;
    int GetInputCount() const;
    int GetOutputCount() const;
    bool IsValidInputIndex(int input) const;
    bool IsOutputIndex(int index) const;
    bool IsInputLinked(int input) const;
    bool IsConnectorLinked(int index) const;
    int GetConnectorType(int index) const;
    int GetInputType(int input) const;
    int GetOutputType(int index) const;

    // ---- The built-in components of a module's prefabs: empty unless the handle is a
    // module whose prefab of that kind is on ------------------------------------------
    CInstHandle GetGuiPrefabGui() const;
    CInstHandle GetPropertiesPrefabGui() const;
    CInstHandle GetGuiPrefabWirelessIn() const;
    CInstHandle GetGuiPrefabWirelessOut() const;
    CInstHandle GetPropertiesPrefabWirelessOut() const;
    CInstHandle GetPrefabPart(ModulePrefabPart part) const;

    // ---- Paths (engine/protocol/ComponentPaths.h): the child positions from the
    // component up to just below a start module, bottom level first. A position is an
    // index in the module's component list, or the list's size plus the number of a
    // prefab part. -------------------------------------------------------------------
    // False when the walk up never reaches the start, or, while the engine saves an
    // export, when the way passes through a module left out of the export (such
    // modules are not counted then).
    bool MakePathFrom(const CInstHandle& start, std::vector<int32_t>& path) const;
    // path[0] is the number of positions that follow. False, with the result left as it
    // was, when a step does not exist or there is no path.
    static bool ResolvePath(CInstHandle& result, const CInstHandle& start, const int32_t* path);
    // The component that stands below `to` where this one stands below `from`, every
    // module counted; empty when there is none.
    CInstHandle MapToModule(const CInstHandle& from, const CInstHandle& to) const;

private:
    CConnectorBase* ConnectorAt(int index) const;
    CInstCustom* Module() const;

    CInst* inst = nullptr;

public:
    // Set by the selection's flash; 0 on every handle made from a component.
    uint8_t highlight = 0;
};
