#pragma once
// One entry of the module path the path bar shows: the module, and a cached thumbnail of
// its contents the size of the bar's cell, drawn again when the cell's size changes or the
// bar drops it.
#include "platform/gdiplus/Gdiplus.h"

#include <memory>

class CInstCustom;

class ModulePathEntry {
public:
    // Empty modules draw a text only in cells at least this large.
    static constexpr float kTextMinWidth = 55;
    static constexpr float kTextMinHeight = 12;
    static constexpr float kLongTextMinWidth = 110;
    // Contents smaller than this many grid units are not magnified beyond filling it.
    static constexpr float kMinExtentX = 55;
    static constexpr float kMinExtentY = 39;

    explicit ModulePathEntry(CInstCustom* module) : m_pModule(module) {}

    // The cached thumbnail at the cell's top-left corner, rendered first when needed; a
    // cell of no area draws nothing.
    void DrawThumbnail(Gdiplus::Graphics& graphics, const Gdiplus::RectF& cell);
    // Paints the thumbnail of the cell's size on the graphics of its bitmap.
    void RenderThumbnail(Gdiplus::Graphics& graphics, const Gdiplus::RectF& cell) const;
    // Grid units to pixels so that the contents fit into w x h pixels.
    float GetThumbnailScale(float w, float h) const;
    void DropThumbnail() { m_pThumbnail.reset(); }
    bool HasThumbnail() const { return m_pThumbnail != nullptr; }
    // The entry has a module and the module holds no components.
    bool HasEmptyModule() const;

    CInstCustom* GetModule() const { return m_pModule; }

private:
    CInstCustom* m_pModule;
    std::unique_ptr<Gdiplus::Bitmap> m_pThumbnail;
};
