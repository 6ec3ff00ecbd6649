#pragma once
// The bar beside the schematic window that shows the modifier's module path: one cell a
// module from the root down to the deepest one visited, each with a thumbnail of the
// module's contents, its name and bookmark key, a marker where the next module of the
// path sits and one on the component the engine keeps in focus; the shown module's cell
// is highlighted with the visible part of the schematic. It scrolls sideways, eased by
// halves when the shown module changes.
#include "editor/ModulePathEntry.h"
#include "platform/window/CWnd.h"

#include <memory>
#include <vector>

class CSchematicModifier;

class CModulePathBar : public CWnd {
public:
    CModulePathBar();
    ~CModulePathBar() override;

    // Attaches to the modifier (null: detaches); the modifier lays the bar out and scrolls
    // to the shown module.
    void Attach(CSchematicModifier* modifier);
    CSchematicModifier* GetModifier() const { return m_pModifier; }
    void Layout();
    // Takes the modifier's path again, drops the current entry's thumbnail or all of them,
    // re-clamps the scroll and repaints.
    void Invalidate(bool currentOnly);
    void DropThumbnails();
    // Moves the scroll, kept within [MinScroll, 0]; answers the change made.
    float ScrollBy(float s);
    // Moves by halves until a step is at most a pixel, that last step once more (8 moves
    // 4, 2, 1, 1), showing every step; answers the steps.
    std::vector<float> AnimateScroll(float s);
    // Scrolls the entry's column into the bar; nothing for an index outside the path.
    void EnsureVisible(int index, bool animate);
    void Render(Gdiplus::Graphics& g);
    void SetRenderDuringScroll(bool on) { m_bRender = on; }

    // Geometry, in pixels.
    int Pitch() const { return int(m_height * 1.33f); }
    float MinScroll() const;
    float GetScroll() const { return m_scroll; }
    float GetScrollFraction() const { return m_scrollFraction; }
    float GetViewFraction() const { return m_viewFraction; }
    float ContentWidth() const;
    // The cell of the entry, without the scroll.
    Gdiplus::RectF GetCellRect(int index) const;
    float GetThumbnailScaleAt(int index) const;
    // In cell coordinates; empty when there is none.
    Gdiplus::RectF GetChildMarkerRect(int index) const;
    Gdiplus::RectF GetFocusMarkerRect(int index, int which) const;
    // The shown part of the schematic in the entry's cell (bar pixels, scrolled).
    Gdiplus::RectF GetViewRect(int index) const;

    const std::vector<ModulePathEntry>& Entries() const { return m_entries; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SyncEntries();
    int CurrentIndex() const;
    void RepaintNow();
    Gdiplus::RectF MarkerRect(int index, const Gdiplus::Rect& grid) const;
    void DrawEntry(Gdiplus::Graphics& g, int index, float s);
    void DrawMarkers(Gdiplus::Graphics& g, int first, int last, float s);
    void DrawHighlight(Gdiplus::Graphics& g, int index, float s);
    void DrawScrollIndicator(Gdiplus::Graphics& g);

    CSchematicModifier* m_pModifier = nullptr;
    std::vector<ModulePathEntry> m_entries;
    float m_scrollFraction = 0;
    float m_viewFraction = 1;
    std::unique_ptr<Gdiplus::Bitmap> m_pImage;
    float m_width = 0;
    float m_height = 0;
    bool m_bRender = true;
    float m_scroll = 0;
};
