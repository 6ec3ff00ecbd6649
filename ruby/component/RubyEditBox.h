#pragma once
// Where the parts of a Ruby component's box lie in the schematic, in grid units from the
// component's origin: the frame around the body, the code area over the status area, the
// status strip (the splitter) and its scroll bar, the ON/OFF tab, the snippet button and
// the two handles that add and remove connectors. Also the arithmetic of dragging them.
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstdint>

struct RubyBoxSize {
    float width = 0;  // the body
    float height = 0;
    float status = 0; // the status area as the component allows it (0: none)
    int inputs = 0;
    int outputs = 0;
};

// What the schematic window learns of a point over the box; it picks its cursor by it.
enum RubyBoxHit : int32_t {
    rubyHitNone = 0,
    rubyHitCode = 1,
    rubyHitScroll = 2, // the status area's scroll column
    rubyHitButton = 3, // the ON/OFF tab or the snippet button
    rubyHitHandle = 7,
    rubyHitSplitter = 9,
};

class RubyEditBox {
public:
    explicit RubyEditBox(const RubyBoxSize& size) : m_size(size) {}

    const RubyBoxSize& Size() const { return m_size; }
    bool HasStatus() const { return m_size.status > 0; }
    bool HasSnippetButton() const { return m_size.height > 2; }

    Gdiplus::RectF Frame() const;
    Gdiplus::RectF Body() const;
    Gdiplus::RectF CodeArea() const;
    Gdiplus::RectF StatusStrip() const;
    Gdiplus::RectF StatusTextArea() const;
    Gdiplus::RectF TabHitRegion() const;
    Gdiplus::RectF SnippetButton() const;
    Gdiplus::RectF AddInputHandle() const;
    Gdiplus::RectF AddOutputHandle() const;

    // The first region a point (relative to the origin) falls in; `content` is the status
    // content's height. The snippet button counts while the code editor is closed.
    RubyBoxHit HitTest(const Gdiplus::PointF& point, float content, bool editorOpen) const;

    // ---- the status area's scroll bar, shown while the content is taller than S ----
    bool Scrolls(float content) const { return HasStatus() && content > m_size.status; }
    // The rightmost 1.5 units of the status text area.
    bool InScrollColumn(const Gdiplus::PointF& point) const;
    Gdiplus::RectF Thumb(float content, float scroll) const;
    // One page (S) up or down, kept within the content.
    float PageScroll(float scroll, float content, bool down) const;
    // The offset of a thumb dragged `moved` units from where it was taken at `taken`.
    float ThumbDragScroll(float moved, float content, float taken) const;

    // ---- the splitter and the handles ----
    // The tallest status area the connector rows leave: two grid units each row.
    float LargestStatus() const;
    // The status area height a splitter dragged to y (relative to the origin) asks for.
    float SplitterHeight(float y) const;
    // A handle of `count` connectors dragged to y (relative to the origin, less the
    // anchor): +1 adds one, -1 removes the last one, 0 leaves them.
    int HandleStep(float y, int count) const;

private:
    RubyBoxSize m_size;
};

// The lines a code area of that height shows: a line is two grid units high.
int RubyCodeLinesShown(float codeAreaHeight);
