#pragma once
// The panel component of a module: placed inside a module it is the module's front panel
// (type 1191) or its properties panel (type 1192), and it is in the module's GUI list
// while it is in the module. The GUI components of the panel hang on its view output.
//
// Two coordinate systems, both in grid units: the placement is where the panel sits on
// the module's face, relative to the module's position; the view position is where it
// sits inside its parent's panel (its size is the placement's size). Width and height
// are the size of the module's face while this panel is current.
#include "engine/protocol/CInst.h"
#include "engine/protocol/RectEdgeBool.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/protocol/services/ModulePanel.h"
#include "platform/gdiplus/Image.h"

#include <memory>
#include <vector>

class CInstWirelessIn;

class CInstModuleGui : public CInst, public IModulePanel {
public:
    static constexpr int kFrontPanelTypeId = 1191;
    static constexpr int kPropertiesPanelTypeId = 1192;

    // A front panel is 6 x 3, a properties panel 20 x 8, placed at (1, 1, 2, 1) and
    // docked on all four edges. With joinGuiList and a parent it joins the parent's
    // GUI list (the factory creates panels so).
    CInstModuleGui(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                   bool joinGuiList = false);
    // Leaves its module's GUI list.
    ~CInstModuleGui() override;

    // The stored form: view position, size, anchors (from version 155), docked edges
    // with the frameless bit, the placement unless docked on all edges, visibility.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnRemove() override;
    void OnReinsert() override;
    bool PanelContainsPoint(float x, float y) override;
    CInstModuleGui* R2L_GetModuleGui(CallId, int16_t) override { return this; }

    // ---- Drawing and mouse routing (engine/modules/CInstModuleGuiDraw.cpp) -----------
    // A mouse event of the schematic, in the grid units of the module's parent: this
    // panel becomes the engine's mouse panel and the event goes down the view output,
    // panel-relative (moves only while mouse moves are enabled).
    void SchematicMouseEvent(CMouseEvent* event) override;
    // The item of the panel under a point in grid units of the view, as a press there
    // would reach it; null where no item answers.
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    // Where a rectangle of this panel appears in the window, asked by its components.
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* rect, float zoom,
                                          int16_t output) override;
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    void R2L_ReleaseMouseCapture(CallId id, int16_t output) override;
    // Nested in a parent panel (point in the parent's coordinates).
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void R2L_Redraw(CallId id, int16_t output) override;
    // A component asks for a repaint of a rectangle of this panel: it goes up to the
    // parent panel, and to the window when this panel shows on the viewed module.
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* rect, int16_t output) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    // Drawn nested in a parent panel: extra is the visible part (RectF*, pixels) or null.
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* extra) override;
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t input) override;
    // Visible, once per call id: adds itself as an item seen through no transform yet.
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;

    // Input 1 unlinked: the mouse-moves default; else its Boolean value.
    virtual bool AreMouseMovesEnabled();
    // Paints the panel with its top-left at (x, y) grid units: through the cached bitmap
    // with cache, else straight onto the graphics. visible is the part to paint (pixels,
    // relative to the panel) or null for all of it.
    virtual void PaintPanel(float x, float y, Gdiplus::Graphics* graphics, float zoom,
                            const Gdiplus::RectF* visible, bool cache);
    // Renders the panel into a new cached bitmap of trunc(zoom * width) + 1 by
    // trunc(zoom * height) + 1 pixels, unless the engine keeps the old one for a drag.
    void RenderPanelBitmap(float zoom, const Gdiplus::RectF* visible);
    // The last rendered panel; null before the first paint or after it was let go.
    Gdiplus::Bitmap* GetCachedBitmap() const { return m_cachedBitmap.get(); }
    // The hit information of the panel's components at a point in panel coordinates.
    PanelHitInfo* GetMousePositionInfoAt(Gdiplus::PointF* point);
    // The wireless outputs reached down the view output: when exactly one is found it is
    // returned through single and its targets are appended. Whether targets holds any.
    virtual bool GetViewWirelessTargets(std::vector<CInstWirelessIn*>& targets, CInstWirelessOut** single);

    virtual bool IsPropertiesGui();
    // A properties panel always has a frame; a front panel unless input 2 reads true.
    virtual bool HasFrame();
    // Rounds the placement to whole units and keeps it inside the face; with notify the
    // docked edges follow and the view area change is sent down the view output.
    virtual void SetPanelRectRounded(const Gdiplus::RectF& rect, bool notify);
    // Docked right and bottom edges follow the face size; the placement is kept inside
    // the face; once the schematic is loaded the view area change is sent down.
    virtual void AutoSize();
    bool IsViewUnlinked();

    // (view x, view y, width, height) of the placement; empty without a module.
    Gdiplus::RectF GetPanelRect() override;
    // Places the panel in its parent's view at (x, y) with that size: the face follows,
    // docked edges are found again and the module lays out (or the panel auto-sizes).
    // With storeAnchors the margins to the parent's view are kept; without, the engine
    // hears that the panel changed (its editor follows a panel on the root).
    void SetPanelRect(const Gdiplus::RectF& rect, bool storeAnchors);
    // Keeps the panel's position as it is, sets its size (each side 1 .. 1024, a side
    // that is not a number 1), asks the view holding it to redraw with redrawId and the
    // window to repaint when the module shows there.
    void ResizeInPlace(float width, float height, CallId redrawId) override;
    // The margins between the panel and the right and bottom of its parent's view; none
    // when the parent gives no view area.
    void StoreAnchorMargins();
    // The parent's view area changed: the anchored edges follow it by their margins.
    void L2R_ViewAreaChanged(CallId id, int16_t input) override;
    // Keeps the placement inside the face: x >= 1, y >= 1, right <= width - 3,
    // bottom <= height - 1 with a frame; x >= -1, y >= 0, right <= width - 1,
    // bottom <= height without; width and height at least 1.
    void ClampPanelRect();
    // An edge is docked when the placement lies exactly on that limit of the face.
    void UpdateDockedEdges();
    // Any of the bits set in the anchors.
    bool HasEdgeFlag(int bits) const { return m_anchors.HasAny(uint8_t(bits)); }
    // Sets (on) or clears the bits in the anchors; with store the margins to the parent's
    // view are taken again.
    void SetEdgeFlag(bool store, int bits, bool on);

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void SetFaceSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) override { m_visible = visible ? 1 : 0; }
    CInst* AsComponent() override { return this; }
    const Gdiplus::RectF& GetPlacement() const { return m_placement; }
    void SetPlacement(const Gdiplus::RectF& placement) { m_placement = placement; }
    Gdiplus::PointF GetViewPosition() const { return m_viewPosition; }
    void SetViewPosition(const Gdiplus::PointF& position) { m_viewPosition = position; }
    Gdiplus::RectEdgeBool& DockedEdges() { return m_docked; }
    Gdiplus::RectEdgeBool& Anchors() { return m_anchors; }
    // (view x - area width, view y - area height, width, height) when anchors were set.
    const Gdiplus::RectF* GetAnchorMargins() const { return m_anchorMargins.get(); }
    void SetAnchorMargins(const Gdiplus::RectF* margins);
    bool GetMouseMovesDefault() const { return m_mouseMovesDefault != 0; }
    void SetMouseMovesDefault(bool on) { m_mouseMovesDefault = on ? 1 : 0; }

private:
    struct FaceLimits {
        float minX, minY, maxRight, maxBottom;
    };
    FaceLimits Limits();
    void SendViewAreaChanged();
    // A downstream call seen again through another link is ignored.
    bool TakeCallId(CallId id);

    // Drawing and mouse routing of the panel use these.
    CallId m_lastCallId = CallId(-1);
    Gdiplus::RectF m_viewAreaAnswer;
    CSchematicControlArea m_wndAreaAnswer;
    float m_width;
    float m_height;
    uint8_t m_visible = 1;
    std::unique_ptr<Gdiplus::Bitmap> m_cachedBitmap;
    CLink* m_capturingLink = nullptr;
    uint8_t m_mouseMovesDefault = 0;
    Gdiplus::RectEdgeBool m_docked{Gdiplus::RectEdgeBool::All};
    Gdiplus::RectEdgeBool m_anchors;
    Gdiplus::RectF m_placement{1, 1, 2, 1};
    std::unique_ptr<Gdiplus::RectF> m_anchorMargins;
    Gdiplus::PointF m_viewPosition{0, 0};
};
