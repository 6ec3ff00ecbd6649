// The Ruby component's box in the schematic: its drawing, its hit test and its own mouse
// handling (the ON/OFF tab, the snippet button, the code area, the splitter, the connector
// handles and the status area's scroll bar). UI thread, under the engine's GUI mutex.
#include "ruby/component/CRubyEditSchematicPart.h"

#include "components/gui/draw/CClipScope.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "components/gui/draw/TextureResources.h"
#include "components/gui/draw/UiFonts.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/handle/CInstHandle.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/synth/CodeEditorServices.h"
#include "engine/synth/ConnectorCommandServices.h"
#include "engine/synth/ConnectorCommands.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/component/CRubySnippetSlideWnd.h"
#include "ruby/component/RubyStatusArea.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

constexpr Gdiplus::ARGB kFrameColour = 0xFF600000;
constexpr Gdiplus::ARGB kOffFrameColour = 0xFF606060;
constexpr Gdiplus::ARGB kHandleOutline = 0xFF966464;
constexpr Gdiplus::ARGB kArrowColour = 0xFF808080;
// Colours are ARGB with the alpha in the top byte, so this is half-transparent black and what lies
// under the thumb shows through.
constexpr Gdiplus::ARGB kThumbColour = 0x80000000;
constexpr Gdiplus::ARGB kShadowColour = 0x80808080;
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr int kArialBold = 25;
constexpr float kSquare = 1.0f / 8;  // the side of a grip's white squares
constexpr float kUsualZoom = 8.0f;   // a module whose zoom is unusable is shown at this
constexpr float kRestoreHeight = 0.5f;
constexpr float kOutlineWidth = 0.25f; // the error outline's
constexpr float kShadowOffset = 0.4f;

// The right and bottom edges are outside, so of two rectangles that touch, only one claims a point
// on the shared edge.
bool Inside(const Gdiplus::RectF& r, const Gdiplus::PointF& p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

// A rectangle of the box (grid units from its origin) in pixels, the origin at (x, y).
Gdiplus::RectF Pixels(const Gdiplus::RectF& r, float x, float y, float zoom)
{
    // With the origin at (10, 20) and zoom 8, {1, 0.5, 2, 1} becomes {88, 164, 16, 8}.
    return {(x + r.X) * zoom, (y + r.Y) * zoom, r.Width * zoom, r.Height * zoom};
}

void Fill(Gdiplus::Graphics* graphics, Gdiplus::ARGB colour, const Gdiplus::RectF& pixels)
{
    const Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    graphics->FillRectangle(&brush, pixels);
}

// White squares of a grip, their corners at (x + dx, y + dy) grid units.
void Squares(Gdiplus::Graphics* graphics, float x, float y, std::initializer_list<float> across,
             std::initializer_list<float> down, float zoom)
{
    // Each column offset is combined with each row offset: three across and two down make six
    // squares.
    for (float dx : across)
        for (float dy : down)
            Fill(graphics, kWhite, Pixels({dx, dy, kSquare, kSquare}, x, y, zoom));
}

// The pen has the fill's colour, so the outline widens the shape by half the pen's width on every
// side.
void FillAndOutline(Gdiplus::Graphics* graphics, const Gdiplus::GraphicsPath& path, Gdiplus::ARGB colour,
                    float penWidth)
{
    const Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    const Gdiplus::Pen pen(Gdiplus::Color(colour), penWidth);
    graphics->FillPath(&brush, &path);
    graphics->DrawPath(&pen, &path);
}

// A triangle 0.625 wide and high, its top-left corner at (left, top) grid units.
void DrawArrow(Gdiplus::Graphics* graphics, float left, float top, bool down, float zoom)
{
    const float side = 0.625f;
    // Pointing down, the base lies at top and the tip 0.625 below it; pointing up, the two change
    // places.
    const float tip = down ? top + side : top;
    const float base = down ? top : top + side;
    const Gdiplus::PointF points[3] = {{left * zoom, base * zoom},
                                       {(left + side) * zoom, base * zoom},
                                       {(left + side / 2) * zoom, tip * zoom}};
    Gdiplus::GraphicsPath path;
    path.AddPolygon(points, 3);
    FillAndOutline(graphics, path, kArrowColour, 0.2f * zoom);
}

// Where the ON/OFF tab may draw: the body's bottom two units, and one below it.
Gdiplus::RectF TabArea(float width, float height)
{
    return {1, height - 2, width, 3};
}

// Zero, negative, infinite and NaN zooms all become 8, so the callers can divide by the result and
// round what they multiply with it.
float UsableZoom(float zoom)
{
    return std::isfinite(zoom) && zoom > 0 ? zoom : kUsualZoom;
}

// Counts line breaks plus one: an empty text has 1 line, "a\nb" has 2, and a trailing break adds
// an empty last line.
int LineCount(const CString& text)
{
    return 1 + int(std::count(text.GetString(), text.GetString() + text.GetLength(), '\n'));
}

} // namespace

CRubyEditSchematicPart::CRubyEditSchematicPart(CInstRubyEdit& component) : m_component(component) {}

CRubyEditSchematicPart::~CRubyEditSchematicPart() = default;

// Built anew from the component's present sizes at each call. A box kept across a change of the
// status height or of the connector count no longer matches what is drawn.
RubyEditBox CRubyEditSchematicPart::Box()
{
    CInstRubyEdit& c = m_component;
    return RubyEditBox({c.GetBodyWidth(), c.GetBodyHeight(), c.GetStatusAreaHeight(), c.GetInputCount(),
                        c.GetOutputCount()});
}

// ---- drawing ------------------------------------------------------------------------------

void CRubyEditSchematicPart::DrawCodeView(Gdiplus::Graphics& g, const Gdiplus::RectF& area, float zoom)
{
    const CMultiLineStateData& state = m_component.GetEditState();
    // The display editor is made at the first drawing and kept. If none could be made, m_display
    // stays null and the next drawing tries again.
    const bool fresh = !m_display;
    if (fresh)
        m_display = CreateMultiLineEditor(&m_component);
    if (!m_display)
        return;
    // Only these three parts of the state count as a change. A repaint at another zoom or place
    // thus draws the text without restoring and colouring it again.
    if (fresh || state.text != m_displayed.text || state.markers != m_displayed.markers ||
        state.firstVisibleLine != m_displayed.firstVisibleLine) {
        m_displayed = state;
        m_display->RestoreState(state);
        m_display->Recolour();
    }
    const Gdiplus::Rect pixels(int(std::lround(area.X)), int(std::lround(area.Y)), int(std::lround(area.Width)),
                               int(std::lround(area.Height)));
    m_display->RenderToGraphics(g, pixels, zoom);
}

// Paints from back to front, so the order of the steps decides what covers what. DrawCorner also
// uses it to paint into a bitmap, so it must not assume that the surface is the window.
void CRubyEditSchematicPart::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom)
{
    // Written as a negation so that a NaN zoom is turned away too.
    if (!graphics || !(zoom > 0))
        return;
    const RubyEditBox box = Box();
    const Gdiplus::ARGB frame = m_component.IsRubyOff() ? kOffFrameColour : kFrameColour;
    // The shadows of the box and of its connectors go first, so that the box covers them; the
    // connectors themselves follow near the end.
    if (AreShadowsDrawn()) {
        Gdiplus::RectF shadow = box.Frame();
        shadow.Offset(kShadowOffset, kShadowOffset);
        Fill(graphics, kShadowColour, Pixels(shadow, x, y, zoom));
        m_component.DrawConnectors(graphics, x, y, zoom, 1);
    }
    // The whole frame is filled and the body painted white over it; what stays uncovered is the
    // border.
    Fill(graphics, frame, Pixels(box.Frame(), x, y, zoom));
    Fill(graphics, kWhite, Pixels(box.Body(), x, y, zoom));
    DrawCodeView(*graphics, Pixels(box.CodeArea(), x, y, zoom), zoom);
    if (m_component.Engine() && m_decorationsShown && m_component.GetBodyHeight() > 2) {
        const int first = std::max(m_component.GetEditState().firstVisibleLine, 0);
        const float right = x + m_component.GetBodyWidth() + 1 - 1.125f;
        if (first + RubyCodeLinesShown(box.CodeArea().Height) < LineCount(m_component.GetEditState().text))
            DrawArrow(graphics, right, y + m_component.GetBodyHeight() - box.Size().status - 1.125f, true, zoom);
        if (first > 0)
            DrawArrow(graphics, right, y + 0.5f, false, zoom);
    }
    if (box.HasStatus())
        DrawBoxStatusArea(graphics, box, x, y, zoom, frame);
    if (!m_component.GetStatusText().IsEmpty()) {
        const std::unique_ptr<Gdiplus::Bitmap> texture = CreateTextureBitmap(kTextureError);
        Gdiplus::TextureBrush brush(texture.get());
        // The texture has its own size at zoom 8 and grows with the box: at zoom 16 it is doubled.
        brush.ScaleTransform(zoom / 8, zoom / 8);
        const Gdiplus::Pen pen(&brush, kOutlineWidth * zoom);
        graphics->DrawRectangle(&pen, Pixels(box.Frame(), x, y, zoom));
    }
    DrawBoxDecorations(graphics, box, x, y, zoom, frame);
    m_component.DrawConnectors(graphics, x, y, zoom, 0);
    if (!m_component.GetName().IsEmpty())
        DrawComponentLabel(graphics, m_component.GetName(), Gdiplus::PointF(x, y - 1.5f),
                           m_component.GetBodyWidth() + 4, zoom);
}

void CRubyEditSchematicPart::DrawBoxStatusArea(Gdiplus::Graphics* graphics, const RubyEditBox& box, float x, float y,
                                      float zoom, Gdiplus::ARGB frame)
{
    Gdiplus::RectF strip = Pixels(box.StatusStrip(), x, y, zoom);
    // Two pixels on either side at any zoom, since the strip is already in pixels here. PressBox
    // widens its target by the same amount in grid units.
    strip.Inflate(2, 0);
    Fill(graphics, frame, strip);
    const Gdiplus::RectF grid = box.StatusStrip();
    const float centre = grid.X + grid.Width / 2;
    const float row = grid.Y + (grid.Height - kSquare) / 2;
    for (int k = 1; k <= 7; ++k)
        Squares(graphics, x + centre, y + row, {(2.0f * float(k) - 5.5f) / 8}, {0}, zoom);
    // Must come before the thumb: it measures the content height anew and may set the scroll back
    // to 0, and the thumb is placed from both.
    DrawStatusText(graphics, x * zoom, y * zoom, zoom);
    const float content = m_statusContentHeight;
    if (box.Scrolls(content)) {
        const Gdiplus::RectF thumb = box.Thumb(content, m_statusScroll);
        const Gdiplus::SolidBrush brush{Gdiplus::Color(kThumbColour)};
        // A low thumb gets a smaller radius, so that its round ends do not overlap: 1.2 high gives
        // 0.6, anything from 2 up gives 1.
        const float radius = std::min(1.0f, thumb.Height / 2);
        FillRoundRect(graphics, &brush, Pixels(thumb, x, y, zoom), 2 * radius * zoom);
    }
}

void CRubyEditSchematicPart::DrawBoxDecorations(Gdiplus::Graphics* graphics, const RubyEditBox& box, float x, float y,
                                       float zoom, Gdiplus::ARGB frame)
{
    const float w = m_component.GetBodyWidth(), h = m_component.GetBodyHeight();
    if (m_decorationsShown) {
        // The tab fills the body's bottom-right corner, its top-left corner rounded.
        Gdiplus::RectF clip = Pixels(TabArea(w, h), x, y, zoom);
        // The path below runs an eighth of a unit past the tab's area on the right, and its
        // outline further still; the clip cuts both off, one pixel later than the area ends.
        clip.Width += 1;
        // Lives to the end of this block, so the tab's text falls under it and the snippet button
        // and the handles do not.
        const CClipScope scope(graphics, clip, Gdiplus::CombineModeIntersect);
        const Gdiplus::RectF ellipse = Pixels({w - 2.125f, h - 2, 3, 3}, x, y, zoom);
        const float edge = (x + w + 1 + 1.0f / 8) * zoom;
        const float bottom = (y + h + 1) * zoom;
        Gdiplus::GraphicsPath path;
        // From the top of the ellipse counter-clockwise to its leftmost point, where the line down
        // the left side goes on.
        path.AddArc(ellipse, -90, -90);
        path.AddLine(ellipse.X, ellipse.Y + ellipse.Height / 2, ellipse.X, bottom);
        path.AddLine(ellipse.X, bottom, edge, bottom);
        path.AddLine(edge, bottom, edge, ellipse.Y);
        path.CloseFigure();
        FillAndOutline(graphics, path, frame, 0.2f * zoom);
        const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(kArialBold, 1.1f * zoom));
        DrawTextInRectNoWrap(graphics, Pixels({w - 2.375f, h - 1.625f, 4.125f, 2}, x, y, zoom),
                             CString(m_component.IsRubyOff() ? "OFF" : "ON"), font.get(), kWhite, 1, 1, false);
    }
    // With the code editor open the button is neither drawn nor pressed. DrawCorner relies on this
    // test to get a picture without it.
    if (box.HasSnippetButton() && !m_codeEditorOpen)
        DrawSnippetButton(graphics, box, x, y, zoom, frame);
    if (!box.HasStatus())
        return;
    const std::pair<Gdiplus::RectF, bool> handles[2] = {{box.AddInputHandle(), m_boxDrag == BoxDrag::addInput},
                                                        {box.AddOutputHandle(), m_boxDrag == BoxDrag::addOutput}};
    for (const auto& [handle, dragged] : handles) {
        Fill(graphics, frame, Pixels(handle, x, y, zoom));
        // While dragged, a handle's outline takes the frame's colour and merges with its fill.
        const Gdiplus::Pen pen(Gdiplus::Color(dragged ? frame : kHandleOutline), kSquare * zoom);
        graphics->DrawRectangle(&pen, Pixels(handle, x, y, zoom));
        Squares(graphics, x + handle.X, y + handle.Y, {1.5f / 8, 3.5f / 8, 5.5f / 8}, {1.5f / 8, 3.5f / 8}, zoom);
    }
}

void CRubyEditSchematicPart::DrawSnippetButton(Gdiplus::Graphics* graphics, const RubyEditBox& box, float x, float y,
                                               float zoom, Gdiplus::ARGB frame)
{
    const Gdiplus::RectF button = box.SnippetButton();
    const Gdiplus::RectF pixels = Pixels(button, x, y, zoom);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(frame)};
    FillRoundRect(graphics, &brush, pixels, 0.8f * pixels.Width);
    // Filling the upper half square again leaves only the two lower corners round.
    graphics->FillRectangle(&brush, Gdiplus::RectF(pixels.X, pixels.Y, pixels.Width, pixels.Height / 2));
    const float cx = button.X + button.Width / 2, cy = button.Y + button.Height / 2;
    // Two bars of 0.8 by 0.25 units crossing at the button's centre make the plus sign.
    Fill(graphics, kWhite, Pixels({cx - 0.4f, cy - 0.125f, 0.8f, 0.25f}, x, y, zoom));
    Fill(graphics, kWhite, Pixels({cx - 0.125f, cy - 0.4f, 0.25f, 0.8f}, x, y, zoom));
}

// The result is in pixels of the whole schematic, without the view's offset. It is written to the
// caller's rectangle, which must not be null, and the same pointer is returned.
Gdiplus::RectF* CRubyEditSchematicPart::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    // Everything the box draws, so that a repaint of the component leaves nothing of it
    // behind: the error outline reaches half its width beyond the frame, the shadow lies
    // below and right of it, the ON/OFF tab hangs below it, the handles stand beside it
    // with their outlines.
    const RubyEditBox box = Box();
    Gdiplus::RectF outlined = box.Frame(), shadow = box.Frame(), inputs = box.AddInputHandle(),
                   outputs = box.AddOutputHandle();
    outlined.Inflate(kOutlineWidth / 2, kOutlineWidth / 2);
    shadow.Offset(kShadowOffset, kShadowOffset);
    inputs.Inflate(kSquare / 2, kSquare / 2);
    outputs.Inflate(kSquare / 2, kSquare / 2);
    const Gdiplus::RectF tab = TabArea(m_component.GetBodyWidth(), m_component.GetBodyHeight());
    const Gdiplus::RectF parts[5] = {outlined, shadow, tab, inputs, outputs};
    // Starts from the first part rather than from zeros, which would stretch the result to the
    // origin when all parts lie on one side of it.
    float left = parts[0].X, top = parts[0].Y, right = parts[0].GetRight(), bottom = parts[0].GetBottom();
    for (const Gdiplus::RectF& part : parts) {
        left = std::min(left, part.X);
        top = std::min(top, part.Y);
        right = std::max(right, part.GetRight());
        bottom = std::max(bottom, part.GetBottom());
    }
    *out = Pixels({left, top, right - left, bottom - top}, float(m_component.GetX()), float(m_component.GetY()), zoom);
    return out;
}

// ---- the mouse ----------------------------------------------------------------------------

PanelHitInfo* CRubyEditSchematicPart::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point)
        return nullptr;
    // Points arrive in the schematic's grid units; the box works in units from its own origin.
    const Gdiplus::PointF at(point->X - float(m_component.GetX()), point->Y - float(m_component.GetY()));
    // The content height is the one measured by the last drawing, so hits in the status area
    // follow what is on the screen.
    const RubyBoxHit hit = Box().HitTest(at, m_statusContentHeight, m_codeEditorOpen);
    if (hit == rubyHitNone)
        return nullptr;
    // The one hit object is used again for each test, so a result holds only until the next one.
    m_boxHit.item = hit;
    return &m_boxHit;
}

void CRubyEditSchematicPart::SchematicMouseEvent(CMouseEvent* event)
{
    // The handlers below use the engine without asking again, so this test has to stay ahead of
    // them.
    if (!event || !m_component.Engine())
        return;
    const RubyEditBox box = Box();
    const Gdiplus::PointF at(event->x - float(m_component.GetX()), event->y - float(m_component.GetY()));
    switch (event->kind) {
    case mouseLDown:
        PressBox(box, at, UsableZoom(event->zoom));
        break;
    case mouseMoveCaptured:
        MoveBoxDrag(box, at);
        break;
    case mouseLUpCaptured:
        ReleaseBox();
        break;
    case mouseLDouble:
        DoubleClickBox(box, at);
        break;
    default:
        break;
    }
}

// The first region that holds the point wins, so the order decides wherever two of them overlap.
// From the strip on, the regions exist only with a status area.
void CRubyEditSchematicPart::PressBox(const RubyEditBox& box, const Gdiplus::PointF& at, float zoom)
{
    if (Inside(box.TabHitRegion(), at)) {
        m_component.SetRubyOff(!m_component.IsRubyOff(), false);
        return;
    }
    if (box.HasSnippetButton() && !m_codeEditorOpen && Inside(box.SnippetButton(), at)) {
        ShowSnippetMenuUnderButton(box);
        return;
    }
    if (Inside(box.CodeArea(), at)) {
        // Handed on in the schematic's units again, because OpenCodeEditorAt takes the component's
        // position off itself.
        OpenCodeEditor(Gdiplus::PointF(at.X + float(m_component.GetX()), at.Y + float(m_component.GetY())));
        return;
    }
    if (!box.HasStatus())
        return;
    Gdiplus::RectF strip = box.StatusStrip();
    // Two pixels more on each side, whatever the zoom: at zoom 8 that is a quarter unit, at zoom 2
    // a whole one.
    strip.Inflate(2 / zoom, 2 / zoom);
    const float content = m_statusContentHeight;
    if (Inside(strip, at)) {
        StartBoxDrag(BoxDrag::splitter);
    } else if (Inside(box.AddInputHandle(), at)) {
        // A connector takes two units. The anchor makes the dragged distance start at twice the
        // count: with 3 inputs and a press at 7 it is 1, so the pointer at 7 stands for 6 and at 9
        // for 8.
        m_dragAnchor = at.Y - 2.0f * float(m_component.GetInputCount());
        StartBoxDrag(BoxDrag::addInput);
    } else if (Inside(box.AddOutputHandle(), at)) {
        m_dragAnchor = at.Y - 2.0f * float(m_component.GetOutputCount());
        StartBoxDrag(BoxDrag::addOutput);
    } else if (box.Scrolls(content) && box.InScrollColumn(at)) {
        const Gdiplus::RectF thumb = box.Thumb(content, m_statusScroll);
        if (at.Y >= thumb.Y && at.Y < thumb.GetBottom()) {
            m_dragAnchor = at.Y;
            // The scroll at the press is kept beside the anchor, so each move is worked out from
            // the start of the drag and rounding does not add up from one event to the next.
            m_dragRemainder = m_statusScroll;
            StartBoxDrag(BoxDrag::thumb);
            return;
        }
        // A press in the scroll column off the thumb moves by a page, downwards when it lies below
        // the thumb. No drag begins.
        m_statusScroll = box.PageScroll(m_statusScroll, content, at.Y >= thumb.GetBottom());
        m_component.InvalidateEditor();
    }
}

// The mouse is captured so that the moves and the release still arrive once the pointer has left
// the box. ReleaseBox is the counterpart, and both need an engine.
void CRubyEditSchematicPart::StartBoxDrag(BoxDrag drag)
{
    IEngineServices* engine = m_component.Engine();
    engine->HoldMouseCapture(&m_component);
    engine->SetMouseCapture();
    m_boxDrag = drag;
    if (drag == BoxDrag::addInput || drag == BoxDrag::addOutput) {
        RedrawConnectorStrips(m_component);
    } else {
        m_component.InvalidateEditor();
    }
}

// Gets a box built for this very event, so the sizes changed by the previous move are already in
// it. A captured move without a drag does nothing.
void CRubyEditSchematicPart::MoveBoxDrag(const RubyEditBox& box, const Gdiplus::PointF& at)
{
    switch (m_boxDrag) {
    case BoxDrag::splitter: {
        const float height = box.SplitterHeight(at.Y);
        if (height != m_component.GetStatusHeight()) {
            m_component.SetStatusHeight(height);
            m_component.InvalidateEditor();
        }
        // Making the area higher can bring the whole content into view, and an old scroll would
        // then hide its top with no thumb to bring it back.
        ScrollToTopWhenContentFits();
        return;
    }
    case BoxDrag::addInput:
    case BoxDrag::addOutput:
        StepConnectorHandle(box, at.Y - m_dragAnchor, m_boxDrag == BoxDrag::addOutput);
        return;
    case BoxDrag::thumb: {
        const float scroll = box.ThumbDragScroll(at.Y - m_dragAnchor, m_statusContentHeight, m_dragRemainder);
        if (scroll != m_statusScroll) {
            m_statusScroll = scroll;
            m_component.InvalidateEditor();
        }
        return;
    }
    case BoxDrag::none:
        return;
    }
}

void CRubyEditSchematicPart::StepConnectorHandle(const RubyEditBox& box, float y, bool outputs)
{
    const int inputs = m_component.GetInputCount(), count = outputs ? m_component.GetOutputCount() : inputs;
    // Only the sign is used below: each move adds or deletes one connector at most, and the next
    // event measures against the new count.
    const int step = box.HandleStep(y, count);
    if (step == 0)
        return;
    // Outputs are counted after the inputs; -2 names the first output of none yet.
    const int index = outputs ? (count > 0 ? inputs + count - 1 : -2) : count - 1;
    // With 3 inputs and 2 outputs, the last output has index 4 and the last input index 2.
    const CInstHandle handle(&m_component);
    // Asked before the command runs, since the connector it is about is gone afterwards. Adding
    // one never costs a link.
    const bool linkLost = step < 0 && handle.IsConnectorLinked(index);
    IEngineServices* engine = m_component.Engine();
    // Schematic services that do not offer connector commands leave the count as it is.
    if (auto* editing = dynamic_cast<ConnectorCommandServices*>(&GetSchematicViewServices()); editing && engine)
        editing->ApplyConnectorCommand(engine->GetView(), handle, index, CString(step > 0 ? "*Add" : "*Delete"));
    // A link runs outside the box, so losing one needs more than a repaint of the component.
    if (linkLost) {
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
        return;
    }
    m_component.InvalidateEditor();
    RedrawConnectorStrips(m_component);
}

void CRubyEditSchematicPart::ReleaseBox()
{
    IEngineServices* engine = m_component.Engine();
    engine->DropMouseCapture(&m_component);
    engine->ReleaseMouseCapture();
    // A splitter drag replaces the height that a double click goes back to: the next one on a
    // fully visible status area folds it to half a unit.
    if (m_boxDrag == BoxDrag::splitter && m_component.GetStatusHeight() != kRestoreHeight)
        m_component.SetRestoreHeight(kRestoreHeight);
    ScrollToTopWhenContentFits();
    // Cleared only now, because the test for the splitter above still needs it.
    m_boxDrag = BoxDrag::none;
    engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

// A strip that hides part of the content opens to the full content height; otherwise the present
// and the remembered heights change places. With content 3, height 5 and remembered 0.5, the first
// double click gives 0.5 and remembers 5, the second gives 3.
void CRubyEditSchematicPart::DoubleClickBox(const RubyEditBox& box, const Gdiplus::PointF& at)
{
    if (!box.HasStatus() || !Inside(box.StatusStrip(), at))
        return;
    if (box.Size().status < m_statusContentHeight)
        m_component.SetStatusHeight(m_statusContentHeight);
    else {
        // Read before the setter below overwrites it.
        const float status = m_component.GetStatusHeight();
        m_component.SetStatusHeight(m_component.GetRestoreHeight());
        m_component.SetRestoreHeight(status);
    }
    ScrollToTopWhenContentFits();
    m_component.InvalidateEditor();
}

void CRubyEditSchematicPart::ScrollToTopWhenContentFits()
{
    if (m_component.GetStatusAreaHeight() >= m_statusContentHeight)
        m_statusScroll = 0;
}

// The menu's corner is the button's lower left one in the view's client pixels, so the view's
// scroll offset is taken off after scaling. A component without a parent module uses zoom 8 and no
// offset.
bool CRubyEditSchematicPart::ShowSnippetMenuUnderButton(const RubyEditBox& box)
{
    const CInstCustom* module = m_component.GetParent();
    const float zoom = UsableZoom(module ? module->GetZoom() : kUsualZoom);
    const Gdiplus::PointF origin = module ? module->GetViewOffset() : Gdiplus::PointF();
    const Gdiplus::RectF button = box.SnippetButton();
    const POINT corner{int((float(m_component.GetX()) + button.X) * zoom + 0.5f - origin.X),
                       int((float(m_component.GetY()) + button.Y + button.Height) * zoom + 0.5f - origin.Y)};
    return ShowSnippetMenu(corner);
}

// ---- the code editor ----------------------------------------------------------------------

void CRubyEditSchematicPart::OpenCodeEditor(const Gdiplus::PointF& point)
{
    // The caret line and first line of -1 come into play only if a coordinate of the point is not
    // positive.
    OpenCodeEditorAt(point, -1, -1);
}

RECT CRubyEditSchematicPart::CodeAreaClientPixels()
{
    const CInstCustom* module = m_component.GetParent();
    const float zoom = UsableZoom(module ? module->GetZoom() : kUsualZoom);
    const Gdiplus::PointF origin = module ? module->GetViewOffset() : Gdiplus::PointF();
    const Gdiplus::RectF area = Pixels(Box().CodeArea(), float(m_component.GetX()), float(m_component.GetY()), zoom);
    // Each edge is rounded by itself rather than the width, so rounding cannot open a gap between
    // this area and one that shares an edge with it.
    return {LONG(std::lround(area.X - origin.X)), LONG(std::lround(area.Y - origin.Y)),
            LONG(std::lround(area.GetRight() - origin.X)), LONG(std::lround(area.GetBottom() - origin.Y))};
}

// Opens at a clicked point or, when either coordinate is zero or less, at the given caret and
// first lines. Does nothing while the editor is open, without a view, or when the services have no
// code editor.
void CRubyEditSchematicPart::OpenCodeEditorAt(const Gdiplus::PointF& point, int caretLine, int firstLine)
{
    CSchematicWnd* view = View();
    auto* editors = dynamic_cast<CodeEditorServices*>(&GetSchematicViewServices());
    if (m_codeEditorOpen || !view || !editors)
        return;
    const CInstCustom* module = m_component.GetParent();
    const float zoom = UsableZoom(module ? module->GetZoom() : kUsualZoom);
    const RECT area = CodeAreaClientPixels();
    const int left = area.left, top = area.top, right = area.right, bottom = area.bottom;
    CodeEditorRequest request;
    // One pixel is left free on every side: an area 100 wide gives an editor of 98. One narrower
    // than 2 gives 0, not a negative width.
    request.pixels = Gdiplus::Rect(left + 1, top + 1, std::max(right - left - 2, 0), std::max(bottom - top - 2, 0));
    if (point.X > 0 && point.Y > 0) {
        request.hasClick = true;
        // Pixels from the body's left edge, which lies one unit right of the component: with the
        // component at 10, a click at 13.5 and zoom 8, that is 20.
        request.click = Gdiplus::Point(int((point.X - float(m_component.GetX()) - 1) * zoom),
                                       int((point.Y - float(m_component.GetY())) * zoom));
    } else {
        request.caretLine = caretLine;
        request.firstLine = firstLine;
    }
    // The decorations hide behind the editor only once it is there: an editor that does
    // not open must not take the ON/OFF tab with it.
    if (!editors->OpenCodeEditor(view, &m_component, request))
        return;
    m_codeEditorOpen = true;
    // The tab covers the body's bottom two units. A lower status area would put it over the
    // editor, so it then stays hidden until the editor closes.
    m_decorationsShown = m_component.GetStatusAreaHeight() >= 2;
    m_component.InvalidateEditor();
    PlaySnippetSlide(true);
}

// Only sets the flags back; no repaint is asked for here.
void CRubyEditSchematicPart::OnCodeEditorClosed()
{
    m_codeEditorOpen = false;
    m_decorationsShown = true;
}

// The animation is an extra: without a host window or a snippet button it is left out, and the
// editor's state does not depend on it.
void CRubyEditSchematicPart::PlaySnippetSlide(bool opening)
{
    if (m_slide) {
        // A slide still running gives way.
        m_slide->Stop();
        m_slide.reset();
    }
    ISchematicControlParent* controls =
        m_component.Engine() && View() ? GetSchematicViewServices().GetControlParent(View()) : nullptr;
    CWnd* window = controls ? controls->GetHostWindow() : nullptr;
    if (!window || !window->IsWindow() || !Box().HasSnippetButton())
        return;
    // The box's top-right four by three units, level with the editing window's top.
    const CInstCustom* module = m_component.GetParent();
    const float zoom = UsableZoom(module ? module->GetZoom() : kUsualZoom);
    const RECT area = CodeAreaClientPixels();
    const LONG width = LONG(std::lround(4 * zoom)), height = LONG(std::lround(3 * zoom));
    // At zoom 8 the corner is 32 by 24 pixels. Its right edge is that of the editing window, one
    // pixel inside the code area.
    const RECT corner{area.right - 1 - width, area.top, area.right - 1, area.top + height};
    // The callback holds a bare pointer to this object, which is sound because the slide belongs
    // to it and must not outlive it.
    auto slide = std::make_unique<CRubySnippetSlideWnd>(DrawCorner(corner, false), DrawCorner(corner, true),
                                                        RubySnippetSlide(zoom, opening),
                                                        [this] { m_component.InvalidateEditor(); });
    // A slide that did not start is destroyed with the local pointer, and m_slide stays empty.
    if (slide->Start(*window, corner))
        m_slide = std::move(slide);
}

// A slide whose window is gone counts as none, although its object is kept until the next one is
// played.
const CRubySnippetSlideWnd* CRubyEditSchematicPart::GetSnippetSlide() const
{
    return m_slide && m_slide->IsWindow() ? m_slide.get() : nullptr;
}

// Paints a part of the view, given in client pixels, into a bitmap of its own: either the button
// alone or the box without it. The size is at least 1 by 1, whatever the rectangle.
std::unique_ptr<Gdiplus::Bitmap> CRubyEditSchematicPart::DrawCorner(const RECT& client, bool buttonAlone)
{
    const CInstCustom* module = m_component.GetParent();
    const float zoom = UsableZoom(module ? module->GetZoom() : kUsualZoom);
    const Gdiplus::PointF origin = module ? module->GetViewOffset() : Gdiplus::PointF();
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(std::max(1, int(client.right - client.left)),
                                                    std::max(1, int(client.bottom - client.top)),
                                                    Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(bitmap.get());
    // The button gets a transparent ground so that it can lie over the other picture, which is
    // opaque white.
    g.Clear(Gdiplus::Color(buttonAlone ? 0 : kWhite));
    // Moves the wanted corner to the bitmap's origin: at client x 200 with a view offset of 50,
    // what is drawn at pixel 250 lands at 0.
    g.TranslateTransform(-(float(client.left) + origin.X), -(float(client.top) + origin.Y));
    const float x = float(m_component.GetX()), y = float(m_component.GetY());
    if (buttonAlone) {
        DrawSnippetButton(&g, Box(), x, y, zoom, m_component.IsRubyOff() ? kOffFrameColour : kFrameColour);
        return bitmap;
    }
    // Drawn as with the editor open: no button.
    const bool open = m_codeEditorOpen;
    // Set only for the length of the drawing and then put back, since the flag also steers hit
    // testing and presses.
    m_codeEditorOpen = true;
    Draw(&g, x, y, zoom);
    m_codeEditorOpen = open;
    return bitmap;
}

CSchematicWnd* CRubyEditSchematicPart::View()
{
    IEngineServices* engine = m_component.Engine();
    return engine ? engine->GetView() : nullptr;
}

// ---- the status area ----------------------------------------------------------------------

void CRubyEditSchematicPart::DrawStatusText(Gdiplus::Graphics* graphics, float x, float y, float zoom)
{
    const float status = m_component.GetStatusAreaHeight();
    if (status <= 0 || zoom <= 0)
        return;
    const float width = m_component.GetBodyWidth(), height = m_component.GetBodyHeight();
    // Leaves out the top half unit of the status area, so scrolled text does not run to its very
    // top.
    const Gdiplus::RectF area(x + zoom, y + (height - status + 0.5f) * zoom, width * zoom, (status - 0.5f) * zoom);
    constexpr float kFirstLineBelowStripTop = 1.25f;
    // Unscrolled, the first line begins 0.75 units below the area's top; scrolled by 2 it begins
    // 1.25 units above it.
    const float laidOut = DrawRubyStatusContent(graphics, area, (kFirstLineBelowStripTop - 0.5f - m_statusScroll) * zoom,
                                                zoom, m_component.GetStatusContent());
    // Two units more than the laid out text. Scrolling, hit testing and the double click all go by
    // this value, so they follow a new status text only after it has been drawn.
    m_statusContentHeight = laidOut + 2.0f;
    // Content that has become shorter than the scroll would leave the area empty, so the view goes
    // back to the top.
    if (m_statusScroll > m_statusContentHeight)
        m_statusScroll = 0;
}
