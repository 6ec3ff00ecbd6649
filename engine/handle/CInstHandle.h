#pragma once
// The editor's name for one component. A handle is a small value that owns nothing and
// does not keep its component alive; an empty handle answers every question with a
// neutral value (false, 0, -1, an empty string or an empty handle).
#include "engine/modules/CLinkHandle.h"
#include "engine/protocol/ComponentPaths.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <map>
#include <vector>

class CConnectorBase;
class CConnectorIn;
class CConnectorOut;
class CInst;
class CLink;
class LabelMeasurer;
class CWnd;
struct PanelHitInfo;
namespace Gdiplus {
class Graphics;
}
class CInstCustom;

class CInstHandle {
public:
    CInstHandle() = default;
    explicit CInstHandle(CInst* component) : inst(component) {}

    bool IsEmpty() const { return inst == nullptr; }
    // In its module's contents: not taken out by an edit that owns it now.
    bool IsPlaced() const;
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

    // The order the editor sorts handles in: by the x of GetRect, then by its y.
    static bool LessByPosition(const CInstHandle& a, const CInstHandle& b);
    bool ContainsWirelessOut419() const;
    bool HasInPlaceEdit() const;
    void BeginInPlaceEdit() const;
    // The export commands of a module (CInstCustom::ExportExecutable, ExportVst); nothing
    // for another component.
    void ExportExecutable() const;
    void ExportVst() const;
    bool PanelPassesClicks() const;
    bool HasUserConnectors() const;
    // Whether the connector editor may change the connector (combined index).
    bool IsConnectorEditable(int index) const;
    // The types the connector may take (combined index); empty outside.
    std::vector<int> GetAllowedConnectorTypes(int index) const;

    // ---- Geometry (engine/handle/CInstHandleGeometry.cpp): grid units for GetRect,
    // window pixels at the zoom for the rest --------------------------------------------
    // The bounds at zoom 1, each value rounded half away from zero; empty for an empty
    // handle.
    Gdiplus::Rect GetRect() const;
    Gdiplus::RectF GetScaledRect(float zoom) const;
    // GetScaledRect; a module whose panel draws a frame loses 3 zoom of width and 1 of
    // height.
    Gdiplus::RectF GetBodyRect(float zoom) const;
    // The component's rectangle with, for a module showing a panel, the panel's part.
    Gdiplus::RectF GetAreaRect(float zoom) const;
    // A module's current panel rectangle, scaled unless the zoom is exactly 1.
    Gdiplus::RectF GetPanelRect(float zoom) const;
    Gdiplus::PointF GetPanelInset(float zoom) const;
    Gdiplus::PointF GetConnectorPosition(int index, float zoom) const;
    Gdiplus::RectF GetConnectorHitRect(int index, float zoom) const;
    // The name label above the component: centred over it and as wide as the name (plus
    // a little), sticking out on both sides of a narrower component.
    Gdiplus::RectF GetLabelRect(const CWnd* window, float zoom) const;
    // The same on a measurer made once for many components at its zoom.
    Gdiplus::RectF GetLabelRect(LabelMeasurer& measurer) const;
    // Draws the component with the world moved by minus the offset (pixels); the
    // graphics' smoothing and text hint are kept.
    void DrawInWindow(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) const;
    void MoveBy(int dx, int dy) const;
    // Width and height grow by the nearest integers, and are at least 2.
    void ResizeBy(float dx, float dy) const;
    // Width and height of the rectangle raised to at least 2 (written back), then set.
    void Resize(Gdiplus::Rect& size) const;
    // A module's current panel area from a window rectangle at the zoom.
    void SetPanelClientArea(const Gdiplus::RectF& rect, float zoom) const;
    // The component's panel changed: a module's current panel sizes itself again and its
    // connectors are arranged; a component in the shown module is repainted.
    void NotifyPanelChanged() const;
    // The component draws beyond its box (its connectors carry names the user gives them,
    // shown as labels): its repaints reach lower.
    bool HasCustomDraw() const;

    // ---- Hit tests, points in window pixels (engine/handle/CInstHandleHover.cpp) --------
    // The first connector, inputs first, whose hit rectangle holds the point; a hit on an
    // "Invisible" connector ends the search with -1. -1 when none is hit.
    int HitTestConnectors(const Gdiplus::PointF& view, float zoom) const;
    CConnectorBase* GetConnectorAt(const Gdiplus::PointF& view, float zoom) const;
    bool IsPointOnLabel(const CWnd* window, const Gdiplus::PointF& view, float zoom) const;
    // The same at the measurer's zoom; the name is measured only for a point level with
    // the label.
    bool IsPointOnLabel(LabelMeasurer& measurer, const Gdiplus::PointF& view) const;
    bool ContainsPoint(const CWnd* window, const Gdiplus::PointF& view, float zoom) const;
    // The button left of the resize handle that switches a module with a properties
    // panel between its panels.
    bool HitTestPropertiesButton(const Gdiplus::PointF& view, float zoom) const;
    // The bottom-right square of one zoom a resizable component is resized by.
    bool HitTestResizeHandle(const Gdiplus::PointF& view, float zoom) const;
    // The component's own answers for the point made relative to it in grid units.
    PanelHitInfo* PanelHitTest(const Gdiplus::PointF& view, float zoom) const;
    bool IsPointInPanel(const Gdiplus::PointF& view, float zoom) const;
    // The component shows its connectors' labels for editing while it is selected: those
    // whose connectors the user names.
    bool ShowsConnectorLabels() const;

    // ---- Mouse and drag forwarding: the component hears the event with the point
    // divided by the zoom (not made relative to it); the answer is whether it took the
    // event, false for an empty handle ---------------------------------------------------
    bool SendMouseLDown(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseLUp(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseLUpCaptured(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseMove(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseMoveCaptured(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseRDown(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseRUp(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseLDouble(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseRDouble(const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseWheel(float delta, const Gdiplus::PointF& view, float zoom) const;
    bool SendMouseWheelCaptured(float delta, const Gdiplus::PointF& view, float zoom) const;
    bool SendDragOver(const std::vector<CString>& items, const Gdiplus::PointF& view, float zoom) const;
    bool SendDragLeave(const std::vector<CString>& items, const Gdiplus::PointF& view, float zoom) const;
    bool SendDrop(const std::vector<CString>& items, const Gdiplus::PointF& view, float zoom) const;

    // ---- Links and colours ---------------------------------------------------------------
    // The input's last link; null without links or for an index that is no input.
    CLinkHandle GetLastInputLink(int input) const;
    // The connector at the start of that link; null likewise.
    CConnectorOut* GetInputSourceConnector(int input) const;
    // Both components have the same connectors, one by one of the same type and name.
    bool ConnectorsMatch(const CInstHandle& other) const;
    // The output's type colour at the intensity; 0x80000000 for an index that is no output.
    Gdiplus::ARGB GetOutputColour(int index, float intensity) const;

    // ---- Module panels and options (engine/handle/CInstHandleModule.cpp): neutral for
    // every handle that is no module, but the zoom (8) and the panel edit test (true) ----
    float GetModuleZoom() const;
    // Zooms of 1 or less store 1.
    void SetModuleZoom(float zoom) const;
    Gdiplus::PointF GetModuleOrigin() const;
    void SetModuleOrigin(const Gdiplus::PointF& origin) const;
    bool HasPanel() const;
    bool HasCurrentPanelGui() const;
    // A module's front panel rectangle (grid squares); false without a front panel.
    bool GetPanelRect(Gdiplus::RectF* out) const;
    // False only for a module showing a panel whose lock is on.
    bool IsEditablePanelModule() const;
    void TogglePanelLock() const;
    bool HasPropertiesGui() const;
    bool IsShowingProperties() const;
    // The panel the module is meant to show is missing.
    bool LacksShownGui() const;
    bool HasModuleGuiComponent() const;
    bool IsFrontPanelVisible() const;
    void SetFrontPanelVisible(bool visible) const;
    void ShowFrontPanel() const;
    void ShowPropertiesPanel() const;
    bool HasPanelFrame() const;
    bool HasPanelEdgeFlag(int bits) const;
    bool HasOnlyAudioAndMidiConnectors() const;
    uint8_t GetModuleEditFlag() const;
    // The byte a panel double-click tests before it goes to the item's module: the edit
    // permission.
    uint8_t GetPanelFlag() const { return GetModuleEditFlag(); }
    // A module that has a panel to show can be minimised: its front panel hidden, and
    // shown again by the next toggle (neither is an undoable change).
    bool CanMinimize() const { return HasModuleGuiComponent(); }
    void ToggleMinimized() const { ShowFrontPanel(); }
    bool CanToggleGuiPrefab() const;
    bool CanTogglePropertiesPrefab() const;
    bool IsGuiPrefabShown() const;
    bool IsPropertiesPrefabShown() const;
    void ToggleGuiPrefab() const;
    void TogglePropertiesPrefab() const;
    bool GetKeepPropertiesOpen() const;
    void SetKeepPropertiesOpen(bool keep) const;
    void SuspendNumberSharing() const;
    void ResumeNumberSharing() const;
    // The engine shows the module; true for a module.
    bool ShowInside() const;
    // Components (modules included) and links of the whole tree, those inside property
    // controls' own modules left out.
    void CountContents(int& components, int& links) const;
    void RelinkModuleWireless() const;
    void RefreshModuleProperties() const;
    void UnlinkPropertiesWireless() const;
    void RelinkPropertiesWireless() const;

    // ---- Lifecycle -----------------------------------------------------------------------
    // Deletes the component with the engine's loading flag raised.
    void DeleteComponent() const;
    CInstHandle CloneInto(const CInstHandle& module) const;
    CInstHandle Duplicate() const;
    // Out of the parent's contents, alive, with the parent laid out again; PutBack puts it
    // back at its stored index.
    void TakeOut() const;
    void PutBack() const;
    // TakeOut, PutBack of each handle in order, with the list renumbered and the parent
    // laid out once for each run of handles that share a parent.
    static void TakeOutAll(const std::vector<CInstHandle>& handles);
    static void PutBackAll(const std::vector<CInstHandle>& handles);
    void ResolveParentConnectorTypes() const;
    // Attach with the engine's compiling held off.
    void ReattachWithoutRecompile() const;
    void RefireWirelessIn() const;
    void RefireWirelessOut() const;

    // ---- Wireless partners: the cycle component, partner 0, ..., the last, component ----
    CInstHandle GetNextWirelessPartner(const CInstHandle& current) const;
    CInstHandle GetPrevWirelessPartner(const CInstHandle& current) const;
    // -1 for a component that is not wireless; else 0 for the component itself, j + 1
    // for partner j, -1 for neither; count and isInput are filled for a wireless one.
    int FindWirelessPartner(const CInstHandle& other, int& count, bool& isInput) const;

    // ---- Connector and link editing (engine/handle/CInstHandleConnectors.cpp). Every
    // removal keeps the object alive and returns it, so that an undo puts the very same
    // object back. After every change of a side its connectors are renumbered and placed
    // one above the other. ---------------------------------------------------------------
    // After input a, or before the first for -1; null for any other index.
    CConnectorIn* AddInputAfter(int input) const;
    // After the output at the combined index, or before the first for -2.
    CConnectorOut* AddOutputAfter(int index) const;
    CConnectorIn* RemoveInput(int input) const;
    // The combined index of an output, or -1 for the first output.
    CConnectorOut* RemoveOutput(int index) const;
    void ReinsertInput(CConnectorIn* input) const;
    void ReinsertOutput(CConnectorOut* output) const;
    bool CanMoveConnector(int index, bool up) const;
    void MoveConnector(int index, bool up) const;
    void RenameConnector(int index, const CString& name) const;
    void SetConnectorType(int index, int type) const;
    // A link from the output (combined index) to the end's input; the link indexes are
    // the stored places in both connectors' lists (-1 appends). With notify the end
    // hears of it, then the start, then the end again.
    CLink* CreateLink(int start, const CInstHandle& end, int endInput, bool notify, int startLinkIndex,
                      int endLinkIndex) const;
    // The last link of input a now ends at the target's input b.
    bool MoveLastLink(int input, const CInstHandle& target, int targetInput) const;
    bool MoveLinkInInput(int input, int from, int to) const;
    // The input's link from the source's connector (combined index); null when none.
    CLink* FindLink(int input, const CInstHandle& source, int sourceIndex) const;
    int FindLinkIndex(int input, const CInstHandle& source, int sourceIndex) const;
    CLink* DetachLinkFrom(int input, const CInstHandle& source, int sourceIndex) const;
    CLink* DetachLastLink(int input) const;
    bool ReattachLink(CLink* link) const;
    static void GetLinkEnds(const CLink* link, CInstHandle& start, CInstHandle& end);
    // A link between this component's connector (combined index) and the other's input
    // would bring poly end points of both kinds, voices and analysis, into one poly
    // section; only poly connectors meeting poly, "Template" or "Stream" ones are
    // looked at. False for an index that names no such connector.
    bool WouldMixPolyEndPoints(int index, const CInstHandle& other, int otherInput) const;

    // ---- Link sets of a set of components (engine/handle/CInstHandleLinks.cpp): sets are
    // vectors of handles, membership is by component; the vectors passed by value are
    // consumed. Every link set holds each link once. ------------------------------------
    // With inputs: every input's links, inputs in order, each in its list order; then with
    // outputs the same for the outputs, leaving out a link back into this component when
    // the inputs were taken (so such a link counts once).
    std::vector<CLink*> GetLinks(bool withInputs, bool withOutputs) const;
    // Each handle's GetLinks (true, true) in order, each link at its first occurrence.
    static std::vector<CLink*> CollectTouchingLinks(std::vector<CInstHandle> handles);
    // The touching links with both ends in the set, those coming in from outside it, and
    // those going out of it, each in touching order.
    static std::vector<CLink*> CollectInternalLinks(std::vector<CInstHandle> handles);
    static std::vector<CLink*> CollectIncomingLinks(std::vector<CInstHandle> handles);
    static std::vector<CLink*> CollectOutgoingLinks(std::vector<CInstHandle> handles);
    // Incoming then outgoing links; grouped: the incoming by start output, the outgoing by
    // end input.
    static std::vector<CLink*> CollectBoundaryLinks(std::vector<CInstHandle> handles, bool grouped);
    // The same links with those of one connector together, in that connector's own list
    // order, where the group's first member stood. Null entries are dropped.
    static std::vector<CLink*> GroupByStartOutput(const std::vector<CLink*>& links);
    static std::vector<CLink*> GroupByEndInput(const std::vector<CLink*>& links);
    // A clone of each handle in the target module, in set order, with the set's internal
    // links made again among the clones. A component that fails to clone leaves an empty
    // handle in its place, so the others keep their positions; links touching it are not
    // made. Empty when the target is no module.
    static std::vector<CInstHandle> CloneAllInto(std::vector<CInstHandle> handles, const CInstHandle& target);
    // Every internal link of the sources made again between the clones at the same
    // positions (empty clones skipped), with its places in both connectors' lists, its bend
    // points and its straight end.
    static void CopyInternalLinks(const std::vector<CInstHandle>& sources, const std::vector<CInstHandle>& clones);
    // The Wireless Ins that the wireless outputs among the handles feed, appended to out:
    // the module's Wireless Ins (its whole tree) matched against each handle that is a
    // Wireless Out 401 and the 419 outputs directly in each handle that is a module; then,
    // when the module has a parent, the Wireless Ins of the parent's tree matched against
    // each handle that is a Wireless Out 419. Senders in handle order, inputs in walk
    // order; an input fed twice is appended twice.
    static void CollectFedWirelessInputs(const CInstHandle& module, const std::vector<CInstHandle>& handles,
                                         std::vector<CInst*>& out);

    // ---- Module numbers and structure (engine/handle/CInstHandleNumbers.cpp): modules
    // with the same number above 0 are synchronised copies ------------------------------
    // The number when above 0; else 0 (also for every other component).
    int GetModuleNumber() const;
    void SetModuleNumber(int number) const;
    // A fresh number from the engine when the module has none.
    void EnsureModuleNumber() const;
    // 0 without a number; else the module and the other modules that carry it (1 while
    // number sharing is suspended).
    int CountSyncedCopies() const;
    bool IsModuleNumberTaken() const;
    bool IsSameSyncGroup(const CInstHandle& other) const;
    // This module, or the nearest one around the component, whose number another module
    // carries too; empty when none.
    CInstHandle GetSyncRoot() const;
    // The module and every module below it take fresh numbers, old to new through the
    // map, so that copies that shared a number share the new one.
    void RenumberModuleTree(std::map<int, int>& renumbered) const;
    // Clears the numbers in the module's tree that no other module in the set's trees
    // carries.
    void ClearUnsharedNumbers(const std::vector<CInstHandle>& handles) const;
    // The modules just dropped into a module, as a set: numbers shared inside the set
    // become one fresh number, every other number is cleared. The vector is consumed.
    static void RenumberPastedModules(std::vector<CInstHandle>& handles);
    // Depth first below this module, the modules that carry the target's number; such a
    // module is not searched, and the target is left out unless includeTarget.
    void CollectSameNumberModules(const CInstHandle& target, std::vector<CInstHandle>& out,
                                  bool includeTarget) const;
    // Both are modules with the same components, positions and link counts throughout;
    // names, connector types and link targets are not compared.
    bool MatchesStructure(const CInstHandle& other) const;

    // ---- Help and label texts (engine/handle/CInstHandleHelp.cpp) ----------------------
    // The hover help: a title (the type name, a module's name or its help component's
    // text) and, after a line feed, a description when there is one.
    CString GetHelpText() const;
    CString GetTypeDescription() const;
    // A module's connector: the label of the boundary component behind it, else that
    // component's name; any other component's: the connector's own label.
    CString GetConnectorLabel(int index) const;
    // The text the editor edits as the name: a module input's or output's name and label
    // joined by a backslash and n, any other component's name.
    CString GetBoundaryLabelText() const;
    // Takes that text apart again; the first separator splits it, later ones belong to
    // the label.
    void Rename(const CString& text) const;
    // After a rename or a type change, the wireless partners are found again.
    void RelinkWirelessAs(int previousType) const;
    void RelinkWireless() const;
    void RelinkWirelessWithName(const CString& previousName) const;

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
    CConnectorBase* ConnectorOf(int index) const;
    // The label of a component without a name: its place and height, whatever the name.
    Gdiplus::RectF GetUnnamedLabelRect(LabelMeasurer& measurer) const;
    CInstCustom* Module() const;
    bool SendMouse(int kind, const Gdiplus::PointF& view, float zoom, float wheel,
                   const std::vector<CString>* items) const;
    void CollectWirelessPartners(std::vector<CInst*>& partners) const;
    void RenumberInputs() const;
    void RenumberOutputs() const;

    CInst* inst = nullptr;

public:
    // Set by the selection's flash; 0 on every handle made from a component.
    uint8_t highlight = 0;
};
