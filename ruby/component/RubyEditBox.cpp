/*
 * Computes the rectangles of the box's parts from its size alone and tests points against them.
 * The body starts at x = 1, one unit right of the origin, and the status area is cut from its
 * bottom. The scroll and drag functions store nothing: they take the current values and return the
 * new one for the caller to apply.
 */
#include "ruby/component/RubyEditBox.h"

#include <algorithm>

namespace {

// The right and bottom edges do not count, so a point on the border of two adjoining areas belongs
// to one of them.
bool Inside(const Gdiplus::RectF& r, const Gdiplus::PointF& p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

constexpr float kScrollColumn = 1.5f;
constexpr float kHandleWidth = 1.125f;
// A handle moves two units a connector; it changes one when the pointer is further away.
constexpr float kHandleSlack = 1.5f;

} // namespace

Gdiplus::RectF RubyEditBox::Frame() const
{
    return {0, -0.4f, m_size.width + 2, m_size.height + 0.8f};
}

Gdiplus::RectF RubyEditBox::Body() const
{
    return {1, 0, m_size.width, m_size.height};
}

Gdiplus::RectF RubyEditBox::CodeArea() const
{
    return {1, 0, m_size.width, m_size.height - m_size.status};
}

// The strip is the top half unit of the status area. With height 10 and status 3 the code ends at
// 7, the strip at 7.5 and the text at 10.
Gdiplus::RectF RubyEditBox::StatusStrip() const
{
    return {1, m_size.height - m_size.status, m_size.width, 0.5f};
}

Gdiplus::RectF RubyEditBox::StatusTextArea() const
{
    return {1, m_size.height - m_size.status + 0.5f, m_size.width, m_size.status - 0.5f};
}

Gdiplus::RectF RubyEditBox::TabHitRegion() const
{
    return {m_size.width - 2, m_size.height - 2, 3, 2};
}

Gdiplus::RectF RubyEditBox::SnippetButton() const
{
    return {m_size.width - 2.1f, -0.375f, 1.6f, 1.6f};
}

// Sits below the last connector's row: with 3 inputs it starts at y = 6.25.
Gdiplus::RectF RubyEditBox::AddInputHandle() const
{
    return {-0.5f, 2.0f * float(m_size.inputs) + 0.25f, kHandleWidth, 1};
}

Gdiplus::RectF RubyEditBox::AddOutputHandle() const
{
    return {m_size.width + 1.5f, 2.0f * float(m_size.outputs) + 0.25f, kHandleWidth, 1};
}

// The order decides where regions overlap: the tab and the snippet button lie partly over the code
// area and would be lost behind it if tested later. Without a status area the strip, handles and
// scroll column are not hit.
RubyBoxHit RubyEditBox::HitTest(const Gdiplus::PointF& point, float content, bool editorOpen) const
{
    if (Inside(TabHitRegion(), point))
        return rubyHitButton;
    if (HasSnippetButton() && !editorOpen && Inside(SnippetButton(), point))
        return rubyHitButton;
    if (Inside(CodeArea(), point))
        return rubyHitCode;
    if (!HasStatus())
        return rubyHitNone;
    if (Inside(StatusStrip(), point))
        return rubyHitSplitter;
    if (Inside(AddInputHandle(), point) || Inside(AddOutputHandle(), point))
        return rubyHitHandle;
    if (Scrolls(content) && Inside(StatusTextArea(), point) && point.X > m_size.width - 0.5f)
        return rubyHitScroll;
    return rubyHitNone;
}

bool RubyEditBox::InScrollColumn(const Gdiplus::PointF& point) const
{
    const Gdiplus::RectF area = StatusTextArea();
    return Inside(area, point) && point.X >= area.X + area.Width - kScrollColumn;
}

Gdiplus::RectF RubyEditBox::Thumb(float content, float scroll) const
{
    const Gdiplus::RectF area = StatusTextArea();
    // The empty result also keeps the division below from a zero divisor when content and status
    // are equal.
    if (!Scrolls(content))
        return {area.X + area.Width - 1.25f, area.Y, 0, 0};
    const float track = area.Height - 2;
    const float height = m_size.status / content * track;
    // At the largest scroll, content - status, the thumb's lower end meets the end of the track.
    const float top = (track - height) * scroll / (content - m_size.status);
    return {area.X + area.Width - 1.25f, area.Y + top, 1, height};
}

// Paging down expects Scrolls(content) to hold, since its limit is content - status.
float RubyEditBox::PageScroll(float scroll, float content, bool down) const
{
    return down ? std::min(scroll + m_size.status, content - m_size.status) : std::max(scroll - m_size.status, 0.0f);
}

float RubyEditBox::ThumbDragScroll(float moved, float content, float taken) const
{
    // With status 4, content 10 and a thumb taken at 2, moving 1 gives 1 x 10 / 4 + 2 = 4.5,
    // within the limit of 6. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    return std::clamp(moved * content / m_size.status + taken, 0.0f, std::max(content - m_size.status, 0.0f));
}

float RubyEditBox::LargestStatus() const
{
    // Height 10 with 3 inputs and 1 output leaves 10 - 6 = 4; without connectors two units still
    // stay for the code.
    return m_size.height - std::max(2.0f * float(std::max(m_size.inputs, m_size.outputs)), 2.0f);
}

float RubyEditBox::SplitterHeight(float y) const
{
    // Never below the strip's own half unit, unless the connector rows leave less: their limit is
    // applied last.
    return std::min(LargestStatus(), std::max(m_size.height - y, 0.5f));
}

int RubyEditBox::HandleStep(float y, int count) const
{
    // Held inside the body, so a box too low for another row gains none: with height 6 and 2
    // connectors, u reaches only 5 - 4 = 1.
    const float d = std::clamp(y, 0.0f, std::max(m_size.height - 1, 0.0f));
    const float u = d - 2.0f * float(count);
    if (u > kHandleSlack)
        return 1;
    if (u < -kHandleSlack && count > 0)
        return -1;
    return 0;
}

int RubyCodeLinesShown(float codeAreaHeight)
{
    // A line that fits only in part is not counted: a height of 7 gives 3.
    return std::max(int(codeAreaHeight / 2.0f), 0);
}
