// The action panel below the selection's frame: which actions apply and in which order,
// their names and help, the buttons' places and hit test, the actions that need no undo
// record, and the drawing of the tab with its icons.
#include "editor/CSchematicModifier.h"

#include "base/RunMode.h"
#include "catalogue/StringResources.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "editor/SchematicPaintColours.h"
#include "engine/protocol/services/EngineSeams.h"

#include <algorithm>
#include <iterator>

namespace {

// The values index kActions and the rules array in GetOfferedActions, and their order is also the
// order of the buttons. A new action needs its row at the same position in all three places,
// before kActionCount.
enum ActionId {
    kDelete,
    kSetName,
    kMoveInto,
    kMakeModule,
    kLinkSelected,
    kAddToToolbox,
    kProperties,
    kToggleFrontPanel,
    kToggleMinimize,
    kToggleShowInParent,
    kToggleEditPanel,
    kCreateVst,
    kCreateStandalone,
    kFocusMode,
    kActionCount,
};

struct ActionEntry {
    const char* name;
    // String resource id that GetActionHelpText loads the help from; the name, by contrast, is a
    // literal.
    unsigned helpId;
};

// By id; the last one is named after the run mode.
constexpr ActionEntry kActions[kActionCount] = {
    {"Delete", 17053},
    {"Set Name", 17060},
    {"Move Into Module", 17057},
    {"Make Module", 17056},
    {"Link Selected", 17052},
    {"Add to Toolbox", 17051},
    {"Properties", 17036},
    {"Toggle Front Panel", 17040},
    {"Toggle Minimize", 17039},
    {"Toggle Show in Parent", 17046},
    {"Toggle Edit Panel", 17038},
    {"Create VST/VSTi", 17035},
    {"Create Standalone", 17034},
    {"Focus Mode", 17075},
};

// Selection bounds with a side at or below this count as empty in the hit test.
constexpr float kNoArea = 1.1920929e-7f;

// In either of these two run modes the last action gets another name and both export actions are
// withheld.
bool ShowsPanelsToHost()
{
    const int mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}

// Left and top edges are inside, right and bottom edges outside, so a point on the edge shared by
// two neighbouring buttons belongs to the right-hand one.
bool Inside(const Gdiplus::RectF& r, const Gdiplus::PointF& p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

// What an action's offer rule reads of the selection, once.
struct SelectionFacts {
    // The defaults describe an empty selection. The flags are ORed over the handles, so one
    // matching handle is enough to set them.
    size_t count = 0;
    bool anyModule = false;
    bool anyModuleGui = false;
    bool anyPanelGui = false;
};

// fx and fy are divisors of the side, not distances: 4 on a width of 40 takes 10 off each side and
// leaves 20. Zero leaves that axis untouched, and a positive divisor must stay above 2 or nothing
// remains.
Gdiplus::RectF Inset(const Gdiplus::RectF& s, float fx, float fy)
{
    const float ix = fx > 0 ? s.Width / fx : 0, iy = fy > 0 ? s.Height / fy : 0;
    return Gdiplus::RectF(s.X + ix, s.Y + iy, s.Width - 2 * ix, s.Height - 2 * iy);
}

} // namespace

CString CSchematicModifier::GetActionName(int id)
{
    // Ids outside the table, including the -1 that GetActionId returns for no action, give an
    // empty string.
    if (id < 0 || id >= kActionCount)
        return CString();
    if (id == kFocusMode && ShowsPanelsToHost())
        return CString("Show This Panel");
    return CString(kActions[id].name);
}

CString CSchematicModifier::GetActionHelpText(int id)
{
    if (id < 0 || id >= kActionCount)
        return CString();
    return LoadStringResource(kActions[id].helpId);
}

// Builds the list afresh from the current selection on each call. Drawing, hit test and
// GetActionId all rely on it, so a button index is meaningful only while the selection stays as it
// was when the index was obtained.
std::vector<int> CSchematicModifier::GetOfferedActions() const
{
    // Delete is in the list even for an empty selection; the early return below also keeps front()
    // from being called on an empty container.
    std::vector<int> offered{kDelete};
    if (m_selection.empty())
        return offered;
    SelectionFacts f;
    f.count = m_selection.size();
    for (const CInstHandle& h : m_selection) {
        f.anyModule = f.anyModule || h.IsModule();
        f.anyModuleGui = f.anyModuleGui || h.HasModuleGuiComponent();
        f.anyPanelGui = f.anyPanelGui || (h.IsModule() && h.HasCurrentPanelGui());
    }
    const CInstHandle& one = m_selection.front();
    const bool single = f.count == 1;
    const bool exports = single && one.IsModule() && !ShowsPanelsToHost();
    // One entry per ActionId, in enum order. Tests on the first handle sit behind single, so they
    // never decide for a larger selection. Two handles, one of them a module and neither with a
    // GUI component or panel GUI, yield Delete, Make Module, Link Selected and Add to Toolbox.
    const bool rules[kActionCount] = {
        true,
        single,
        single && one.IsModule() && one.GetModuleEditFlag() != 0,
        true,
        f.count >= 2,
        f.anyModule,
        single && one.CanTogglePropertiesPrefab(),
        single && one.CanToggleGuiPrefab(),
        single && one.HasModuleGuiComponent(),
        f.anyModuleGui,
        f.anyPanelGui,
        exports && one.HasOnlyAudioAndMidiConnectors(),
        exports,
        single && one.IsModule() && one.HasModuleGuiComponent(),
    };
    // Starts after kDelete, which is already in the list and would otherwise appear twice.
    for (int id = kSetName; id < kActionCount; ++id)
        if (rules[id])
            offered.push_back(id);
    return offered;
}

// Turns a button's position into an action id, as the two differ once an action is left out: if
// Set Name and Move Into Module are not offered, index 1 is Make Module, id 3. Indices outside the
// list give -1.
int CSchematicModifier::GetActionId(int index) const
{
    const std::vector<int> offered = GetOfferedActions();
    return index >= 0 && index < int(offered.size()) ? offered[size_t(index)] : -1;
}

// Buttons are squares of two zoom units, set side by side without gaps, half a unit in from the
// frame's left and 1 below its bottom. With zoom 10 and b.X 100, button 2 starts at 100 + 5 + 40 =
// 145 and is 20 wide.
Gdiplus::RectF CSchematicModifier::GetActionButtonRect(const Gdiplus::RectF& b, int i) const
{
    const float z = GetCurrentZoom();
    return Gdiplus::RectF(b.X + z / 2 + 2 * z * float(i), b.Y + b.Height + 1, 2 * z, 2 * z);
}

// Takes the same bounds as HitTestActionBar, so both agree on the place. The index is not checked
// against the offered actions.
Gdiplus::RectF CSchematicModifier::GetActionButtonRectAt(int i) const
{
    return GetActionButtonRect(GetSelectionBoundsEx(true, false, false), i);
}

// Returns the button's index, not an action id; GetActionId converts it. The point must be in the
// same coordinates as the selection bounds.
int CSchematicModifier::HitTestActionBar(const Gdiplus::PointF& canvas) const
{
    const Gdiplus::RectF b = GetSelectionBoundsEx(true, false, false);
    // Needed because Delete is offered even without a selection, so there would still be a button
    // to hit.
    if (b.Width <= kNoArea || b.Height <= kNoArea)
        return -1;
    const int n = int(GetOfferedActions().size());
    for (int i = 0; i < n; ++i)
        if (Inside(GetActionButtonRect(b, i), canvas))
            return i;
    return -1;
}

// False for an empty selection.
bool CSchematicModifier::AnySelectedFrontPanelVisible() const
{
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [](const CInstHandle& h) { return h.IsFrontPanelVisible(); });
}

bool CSchematicModifier::AnySelectedPanelEditable() const
{
    return std::any_of(m_selection.begin(), m_selection.end(), [](const CInstHandle& h) {
        return h.IsModule() && h.HasCurrentPanelGui() && h.IsEditablePanelModule();
    });
}

void CSchematicModifier::ToggleFrontPanelsVisible()
{
    // Read once before the loop, which changes the very state it asks about. A mixed selection
    // becomes uniform: with one panel visible and one hidden, the first is hidden and the second
    // left alone, and the next call shows both.
    const bool visible = AnySelectedFrontPanelVisible();
    for (const CInstHandle& h : m_selection)
        if (h.HasModuleGuiComponent() && h.IsFrontPanelVisible() == visible)
            h.SetFrontPanelVisible(!visible);
}

void CSchematicModifier::TogglePanelLocks()
{
    const bool editable = AnySelectedPanelEditable();
    // TogglePanelLock takes no target state, so only the panels that match the state read above
    // are toggled; without that test a mixed selection would merely swap its states.
    for (const CInstHandle& h : m_selection)
        if (h.IsModule() && h.HasCurrentPanelGui() && h.IsEditablePanelModule() == editable)
            h.TogglePanelLock();
}

void CSchematicModifier::CreateVstFromSelection()
{
    // The size is tested first, so front() is reached only with exactly one handle.
    if (m_selection.size() == 1 && m_selection.front().IsModule())
        ModuleExportVst(m_selection.front().Get());
}

void CSchematicModifier::DrawActionBar(Gdiplus::Graphics* graphics, const Gdiplus::RectF& b) const
{
    if (!graphics)
        return;
    const float z = GetCurrentZoom();
    const std::vector<int> offered = GetOfferedActions();
    const float n = float(offered.size());
    // The buttons end at (2n + 0.5) zoom units, which leaves one unit free at the right end. Three
    // buttons at zoom 10 end at 65 and the tab at 75.
    const float left = b.X, a = b.X + (2 * n + 1.5f) * z;
    // Two more than a button's height, giving a margin of 1 above and below.
    const float top = b.Y + b.Height, bottom = top + 2 * z + 2;
    Gdiplus::GraphicsPath tab;
    // When the tab is no wider than the frame, its right end is one quarter circle with the bar's
    // full height as radius, running from the top edge to the bottom.
    if (a - left <= b.Width) {
        const float h = 2 * z + 2;
        tab.AddLine(left, top, a, top);
        tab.AddArc(a - 2 * h, top - h, 2 * h, 2 * h, 0, 90);
        tab.AddLine(a - h, bottom, left + z, bottom);
    } else {
        // A tab reaching past the frame gets two rounded right corners of radius z instead. GDI+
        // joins the two arcs with the short straight piece between them.
        tab.AddLine(left, top, a - z, top);
        tab.AddArc(a - 2 * z, top, 2 * z, 2 * z, 270, 90);
        tab.AddArc(a - 2 * z, bottom - 2 * z, 2 * z, 2 * z, 0, 90);
        tab.AddLine(a - z, bottom, left + z, bottom);
    }
    // Rounds the lower left corner. The figure stays open: FillPath closes it for filling, but
    // DrawPath strokes no line up the rest of the left side.
    tab.AddArc(left, bottom - 2 * z, 2 * z, 2 * z, 90, 90);
    // The first handle alone decides the outline colour for the whole selection.
    const bool highlighted = !m_selection.empty() && m_selection.front().highlight;
    Gdiplus::Pen outline{Gdiplus::Color(highlighted ? kSchematicPaint.highlightOutline : kSchematicPaint.frameOutline),
                         z / 4};
    Gdiplus::SolidBrush fill{Gdiplus::Color(kSchematicPaint.barFill)};
    graphics->FillPath(&fill, &tab);
    graphics->DrawPath(&outline, &tab);
    Gdiplus::Pen icon{Gdiplus::Color(kSchematicPaint.icon), 0.2f * z};
    // The position in the list gives the place and the id gives the picture, through the same
    // rectangle function the hit test uses.
    for (size_t i = 0; i < offered.size(); ++i)
        DrawActionIcon(graphics, offered[i], GetActionButtonRect(b, int(i)), &icon);
}

void CSchematicModifier::DrawActionIcon(Gdiplus::Graphics* graphics, int id, const Gdiplus::RectF& s,
                                        const Gdiplus::Pen* pen) const
{
    const float z = GetCurrentZoom();
    const bool single = m_selection.size() == 1;
    // A default handle unless exactly one is selected, so the cases below test single before
    // asking it anything.
    const CInstHandle one = single ? m_selection.front() : CInstHandle();
    // Fills the whole button, so it has to run before the icon's strokes or it would cover them.
    const auto highlight = [&] {
        Gdiplus::SolidBrush fill{Gdiplus::Color(kSchematicPaint.iconHighlightFill)};
        Gdiplus::Pen ring{Gdiplus::Color(kSchematicPaint.iconHighlightOutline), z / 8};
        FillRoundRect(graphics, &fill, s, z / 4);
        DrawRoundRect(graphics, &ring, s, z / 4);
    };
    // Expects at least three characters. The box keeps the button's full height and loses a
    // quarter of the width on each side; all three letters are drawn into this same box.
    const auto letters = [&](const char* three) {
        const Gdiplus::RectF box = Inset(s, 4, 0);
        for (int i = 0; i < 3; ++i)
            DrawTextInRectWithFamily(graphics, box, CString(three[i]), u"Arial", 1.1f * z, 0, kSchematicPaint.icon, i,
                                     1, false);
    };
    // The pen passed in is const, so the round caps and joins go on a separate pen of the same
    // width.
    Gdiplus::Pen round{Gdiplus::Color(kSchematicPaint.icon), pen->GetWidth()};
    round.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
    round.SetLineJoin(Gdiplus::LineJoinRound);
    switch (id) {
    case kDelete: {
        const Gdiplus::RectF r = Inset(s, 4, 4);
        graphics->DrawLine(pen, r.X, r.Y, r.GetRight(), r.GetBottom());
        graphics->DrawLine(pen, r.GetRight(), r.Y, r.X, r.GetBottom());
        break;
    }
    case kSetName: {
        const Gdiplus::RectF r = Inset(s, 3.3f, 3.8f);
        const Gdiplus::PointF n[] = {{r.X, r.GetBottom()}, {r.X, r.Y}, {r.GetRight(), r.GetBottom()}, {r.GetRight(), r.Y}};
        graphics->DrawLines(&round, n, 4);
        break;
    }
    case kMoveInto: {
        const Gdiplus::RectF r = Inset(s, 3.5f, 3.5f);
        Gdiplus::GraphicsPath triangle;
        const Gdiplus::PointF t[] = {{r.X, r.Y}, {r.GetRight(), r.Y}, {r.X + r.Width / 2, r.GetBottom()}};
        triangle.AddPolygon(t, 3);
        graphics->DrawPath(&round, &triangle);
        break;
    }
    case kMakeModule: {
        const Gdiplus::RectF r = Inset(s, 4, 3.8f);
        DrawRoundRect(graphics, pen, r, r.Width / 2);
        break;
    }
    case kLinkSelected: {
        const Gdiplus::RectF r = Inset(s, 4, 4);
        // Slightly less than half the width, so the circles stay apart: a width of 11 gives
        // circles of 5 and a gap of 1, which the line crosses.
        const float d = r.Width / 2.2f;
        graphics->DrawEllipse(pen, r.X, r.GetBottom() - d, d, d);
        graphics->DrawEllipse(pen, r.GetRight() - d, r.Y, d, d);
        graphics->DrawLine(pen, r.X + d, r.GetBottom() - d, r.GetRight() - d, r.Y + d);
        break;
    }
    case kAddToToolbox: {
        const Gdiplus::RectF r = Inset(s, 5, 5);
        const float cx = r.X + r.Width / 2, cy = r.Y + r.Height / 2;
        graphics->DrawLine(pen, cx, r.Y, cx, r.GetBottom());
        graphics->DrawLine(pen, r.X, cy, r.GetRight(), cy);
        break;
    }
    case kProperties: {
        const Gdiplus::RectF r = Inset(s, 3.2f, 3.8f);
        if (single && one.HasPropertiesGui())
            highlight();
        // The arc's box is centred on bow, so the half circle starts and ends exactly where the
        // two horizontal lines stop.
        const float half = r.Height / 2, bow = r.X + 0.75f * r.Width;
        graphics->DrawLine(pen, r.X, r.GetBottom(), r.X, r.Y);
        graphics->DrawLine(pen, r.X, r.Y, bow, r.Y);
        graphics->DrawArc(pen, bow - half / 2, r.Y, half, half, -90, 180);
        graphics->DrawLine(pen, bow, r.Y + half, r.X, r.Y + half);
        break;
    }
    case kToggleFrontPanel: {
        const Gdiplus::RectF r = Inset(s, 4, 3.8f);
        if (single && one.HasModuleGuiComponent())
            highlight();
        Gdiplus::Pen dimmed{Gdiplus::Color(kSchematicPaint.iconDimmed), pen->GetWidth()};
        const Gdiplus::Pen* p = single && one.CanToggleGuiPrefab() ? pen : &dimmed;
        // GDI+ angles run clockwise from the right, so the 50 degrees left open lie at the upper
        // right; with the bar below, the shape reads as a G.
        graphics->DrawArc(p, r, 0, 310);
        graphics->DrawLine(p, r.X + r.Width / 2, r.Y + r.Height / 2, r.GetRight(), r.Y + r.Height / 2);
        break;
    }
    case kToggleMinimize: {
        if (!single)
            break;
        const Gdiplus::RectF r = Inset(s, 4, 3.8f);
        Gdiplus::SolidBrush box{Gdiplus::Color(kSchematicPaint.iconBox)};
        // At 0.6 of each side the two boxes of the else branch overlap: on a width of 10 they span
        // 0 to 6 and 4 to 10.
        const float w = r.Width * 0.6f, h = r.Height * 0.6f;
        if (one.LacksShownGui()) {
            const Gdiplus::RectF small(r.X, r.GetBottom() - h, w, h);
            graphics->FillRectangle(&box, small);
            graphics->DrawRectangle(pen, small);
            // Stops z / 4 short of the corner, at the middle of the arrow head's long side, so the
            // shaft does not poke through the tip.
            graphics->DrawLine(pen, r.X + w / 2, r.GetBottom() - h / 2, r.GetRight() - z / 4, r.Y + z / 4);
            Gdiplus::SolidBrush head{Gdiplus::Color(kSchematicPaint.icon)};
            const Gdiplus::PointF tip[] = {{r.GetRight(), r.Y}, {r.GetRight() - z / 2, r.Y}, {r.GetRight(), r.Y + z / 2}};
            graphics->FillPolygon(&head, tip, 3);
        } else {
            const Gdiplus::RectF back(r.X, r.Y, w, h), front(r.GetRight() - w, r.GetBottom() - h, w, h);
            graphics->DrawRectangle(pen, back);
            // Filled after the back box is drawn, to hide the part of its outline that lies behind
            // the front one.
            graphics->FillRectangle(&box, front);
            graphics->DrawRectangle(pen, front);
        }
        break;
    }
    case kToggleShowInParent: {
        const Gdiplus::RectF r = Inset(s, 4, 5);
        Gdiplus::Pen thin{Gdiplus::Color(kSchematicPaint.icon), 0.1f * z};
        graphics->DrawEllipse(pen, r);
        const float d = r.Height / 2;
        graphics->DrawEllipse(&thin, r.X + r.Width / 2 - d / 2, r.Y + r.Height / 2 - d / 2, d, d);
        // The same test that ToggleFrontPanelsVisible starts from, so the strike appears when that
        // method would show panels.
        if (!AnySelectedFrontPanelVisible()) {
            Gdiplus::Pen strike{Gdiplus::Color(kSchematicPaint.iconStrike), z / 8};
            graphics->DrawLine(&strike, r.X, r.Y, r.GetRight(), r.GetBottom());
        }
        break;
    }
    case kToggleEditPanel: {
        const Gdiplus::RectF r = Inset(s, 3.8f, 4);
        graphics->DrawRectangle(pen, r.X, r.Y + 0.4f * r.Height, r.Width, 0.6f * r.Height);
        // The ellipse's centre lies at 0.4 of the height, level with the top of the body, so a
        // half circle ends on it.
        const Gdiplus::RectF shackle(r.X + 0.2f * r.Width, r.Y, 0.6f * r.Width, 0.8f * r.Height);
        // The sweep runs from the left over the top. 180 degrees reaches the body on the right;
        // 140 stops short and leaves the shackle open there.
        graphics->DrawArc(pen, shackle, 180, AnySelectedPanelEditable() ? 180.0f : 140.0f);
        break;
    }
    case kCreateVst:
        letters("VST");
        break;
    case kCreateStandalone:
        letters("EXE");
        break;
    case kFocusMode: {
        const Gdiplus::RectF r = Inset(s, 4.5f, 4.5f);
        const float d = 0.7f * r.Width;
        graphics->DrawEllipse(pen, r.X, r.Y, d, d);
        // The circle's edge crosses the diagonal at 0.35 + 0.35 * 0.707, about 0.6 of the width,
        // so the handle begins on the rim.
        graphics->DrawLine(pen, r.X + 0.6f * r.Width, r.Y + 0.6f * r.Width, r.GetRight(), r.GetBottom());
        break;
    }
    default:
        break;
    }
}
