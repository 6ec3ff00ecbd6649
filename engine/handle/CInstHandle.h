#pragma once
// The editor's name for one component. A handle is a small value that owns nothing and
// does not keep its component alive; an empty handle answers every question with a
// neutral value (false, 0, -1, an empty string or an empty handle).
#include "engine/protocol/ComponentPaths.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class CConnectorBase;
class CInst;
class CLink;
class CWnd;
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

    // ---- What the schematic window draws (engine/handle/CInstHandleView.cpp) --------
    // The component's rectangle at the zoom, in view pixels; its area rectangle (for a
    // module showing a panel, the panel's part) likewise. Empty for an empty handle.
    Gdiplus::RectF GetScaledRect(float zoom) const;
    Gdiplus::RectF GetAreaRect(float zoom) const;
    // The name label's rectangle in view pixels; empty until editing lays labels out.
    Gdiplus::RectF GetLabelRect(const CWnd* window, float zoom) const;
    // The component draws beyond its box (named connectors): its repaints reach lower.
    bool HasCustomDraw() const;
    // The connector under a view point (combined index), -1 for none; none is found until
    // editing hit-tests connectors.
    int HitTestConnectors(const Gdiplus::PointF& view, float zoom) const;
    // The input's last link; null without links or for an index that is no input.
    CLink* GetInputTopLink(int input) const;
    CString GetConnectorLabel(int index) const;
    // The output's type colour at the intensity; 0x80000000 for an index that is no output.
    Gdiplus::ARGB GetOutputColour(int index, float intensity) const;

    // ---- What the schematic window's hover asks (engine/handle/CInstHandleHover.cpp,
    // the panel queries in CInstHandle.cpp); points in view pixels. ------------------
    // A module's front panel rectangle (grid squares); false without a front panel.
    bool GetPanelRect(Gdiplus::RectF* out) const;
    // The bottom-right square of one zoom a resizable component is resized by.
    bool IsOnResizeHandle(const Gdiplus::PointF& view, float zoom) const;
    // The button left of the resize handle that switches a module with a properties
    // panel between its panels.
    bool IsOnPropertiesButton(const Gdiplus::PointF& view, float zoom) const;
    bool HasProperties() const;
    bool ShowsProperties() const;
    // The component's own answer for the point, made relative to the component in grid
    // units; false for an empty handle.
    bool PanelContainsPoint(const Gdiplus::PointF& view, float zoom) const;
    // False only for a module whose front panel is being edited; nothing is edited until
    // front-panel editing comes.
    bool IsEditablePanelModule() const;
    // Whether the point lies on the component's name label.
    bool ContainsPoint(const CWnd* window, const Gdiplus::PointF& view, float zoom) const;
    // The component shows its connectors' labels; none do until editing lays them out.
    bool ShowsConnectorLabels() const;
    // What the component tells about itself under the pointer; empty until components
    // carry their help.
    CString GetHoverHelp() const;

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

    // ---- In-place editing: no component has an in-place editor until editing opens them;
    // until then false, and nothing opens. -----------------------------------------------
    bool HasInPlaceEdit() const;
    void BeginInPlaceEdit() const;

private:
    CConnectorBase* ConnectorAt(int index) const;
    CInstCustom* Module() const;

    CInst* inst = nullptr;

public:
    // Set by the selection's flash; 0 on every handle made from a component.
    uint8_t highlight = 0;
};
