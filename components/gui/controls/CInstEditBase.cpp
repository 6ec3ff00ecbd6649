/*
 * Lets the user type a component's text in its own box in the schematic and sends a trigger as the
 * text changes. BeginEdit opens a child window over the box; its changes come back through
 * OnEditChange into m_text and on to the virtual FireOutput, and its end goes through SendCommit
 * to the schematic window as a WM_NOTIFY. m_suppressOutput mutes triggers while the window is
 * being opened and while a record is being handled. Removal, unregistering and destruction all
 * abandon an open window and cancel a waiting redraw. Loading and resizing both set the box width
 * through SetSize, which also moves the outputs.
 */
#include "components/gui/controls/CInstEditBase.h"

#include "components/gui/controls/CEditBaseStateData.h"
#include "components/gui/controls/CLMEdit.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "components/gui/draw/UiFonts.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/win/Crt.h"
#include "platform/window/CWnd.h"

#include <cmath>

namespace {

// The type's edit area: x, y and height (grid units); its width is the component's.
constexpr float kAreaX = 1.0f;
constexpr float kAreaY = 0.0f;
constexpr float kAreaHeight = 2.0f;
constexpr float kSymbolHeight = 4.0f;
constexpr float kBodyMargin = 4.0f; // the body is the box plus 2 units each side
constexpr Gdiplus::ARGB kBodyColour = 0xFF006000;
constexpr Gdiplus::ARGB kShadowColour = 0x80808080;
constexpr Gdiplus::ARGB kBumpPenColour = 0xFFE6E6E6;
constexpr int kUiFontStyle = 23;
constexpr int kStringEditId = 88;
constexpr COLORREF kWhite = 0xFFFFFF;

int Pixel(float value)
{
    return crt::FloatToInt(value);
}

// The bump is an ellipse 2.8 by 2.5 units, flush with the right edge and centred on the bottom
// edge. Its upper half lies within the rectangle, so only the lower 1.25 units stick out.
void FillBody(Gdiplus::Graphics* graphics, const Gdiplus::RectF& body, bool bump, float zoom, Gdiplus::ARGB colour)
{
    const Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    if (bump)
        graphics->FillEllipse(&brush, body.GetRight() - 2.8f * zoom, body.GetBottom() - 1.25f * zoom, 2.8f * zoom,
                              2.5f * zoom);
    graphics->FillRectangle(&brush, body);
}

// The "P" in the bump of a component whose properties are on.
void DrawPropertiesMark(Gdiplus::Graphics* graphics, const Gdiplus::RectF& body, float zoom)
{
    // The mark's top left corner stands 1.54 units left of the body's right edge (2.8 - 0.45 *
    // 2.8) and 0.125 units below its bottom edge (0.55 * 2.5 - 1.25), inside the part of the bump
    // that sticks out.
    const float x = body.GetRight() - 2.8f * zoom + 0.45f * 2.8f * zoom;
    const float y = body.GetBottom() - 1.25f * zoom + 0.55f * 2.5f * zoom;
    Gdiplus::GraphicsPath path;
    // One continuous stroke: up the stem, along the top, a half circle clockwise from the top,
    // then back to the stem.
    path.AddLine(x, y + 0.75f * zoom, x, y);
    path.AddLine(x, y, x + 0.315f * zoom, y);
    path.AddArc(x + 0.21f * zoom, y, 0.21f * zoom, 0.375f * zoom, -90.0f, 180.0f);
    path.AddLine(x + 0.315f * zoom, y + 0.375f * zoom, x, y + 0.375f * zoom);
    const Gdiplus::Pen pen(Gdiplus::Color(kBumpPenColour), 0.18f * zoom);
    graphics->DrawPath(&pen, &path);
}

} // namespace

CInstEditBase::CInstEditBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstProperty(typeId, synth, parent, x, y)
{
}

CInstEditBase::~CInstEditBase()
{
    // The typing window and the redraw both hold a pointer to this component, so both are stopped
    // before the members go.
    AbandonEdit();
    m_redraw.Cancel();
}

Gdiplus::RectF CInstEditBase::EditArea() const
{
    return Gdiplus::RectF(kAreaX, kAreaY, m_width, kAreaHeight);
}

bool CInstEditBase::IsEditOpen() const
{
    return m_edit && m_edit->IsOpen();
}

void CInstEditBase::BeginEdit()
{
    if (IsEditOpen())
        return;
    IEngineServices* engine = Engine();
    CInstCustom* module = GetParent();
    ISchematicControlParent* window =
        engine && module ? GetSchematicViewServices().GetControlParent(engine->GetView()) : nullptr;
    if (!window)
        return;
    const float zoom = module->GetZoom();
    const Gdiplus::PointF scroll = module->GetViewOffset();
    const Gdiplus::RectF area = EditArea();
    // The box is placed in grid units first, then scaled, and only then moved by the view offset,
    // which is therefore in pixels. With the component at x = 10, zoom 8 and an offset of 20, the
    // left edge is (1 + 10) * 8 - 20 = 68.
    Gdiplus::RectF box = ScaleRectF(Gdiplus::RectF(area.X + float(GetX()), area.Y + float(GetY()), area.Width,
                                                   area.Height),
                                    zoom, true);
    box.Offset(-scroll.X, -scroll.Y);
    // The spinner is one grid unit wide, so at zoom 8 the window ends 8 pixels earlier. Type 88
    // uses the full width whatever KeepsSpinnerFree answers.
    const float spinner = KeepsSpinnerFree() && GetTypeId() != kStringEditId ? zoom : 0.0f;

    InPanelEditRequest request;
    request.rect = RECT{Pixel(box.X + 1.5f), Pixel(box.Y + 1.5f), Pixel(box.GetRight() - 0.5f - spinner),
                        Pixel(box.GetBottom() - 0.5f)};
    request.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    request.controlId = kEditControlId;
    request.fontFamily = "Arial";
    request.textColour = 0;
    request.backColour = kWhite;
    request.text = m_text;

    // Setting the window's first text raises a change, which must send nothing.
    m_suppressOutput = true;
    auto edit = std::make_unique<CLMEdit>(this, m_text);
    CLMEdit* events = edit.get();
    // m_edit has to be set before the window is created, because a change raised during creation
    // reaches OnEditChange, which looks for the open edit there.
    m_edit = std::move(edit);
    events->Open(window->CreateInPanelEdit(request, events));
    m_suppressOutput = false;
}

void CInstEditBase::FireOutput()
{
    if (m_suppressOutput)
        return;
    const CallId id = NextTriggerId();
    // The id is recorded before the trigger leaves, because a receiver may pull from this
    // component with the same id while the call is still running.
    m_lastFired = id;
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(id);
}

void CInstEditBase::OnEditChange()
{
    // A change reported once the window has ended is dropped, so it can neither replace the text
    // nor send a trigger.
    if (!IsEditOpen())
        return;
    m_text = m_edit->GetText();
    FireOutput();
}

void CInstEditBase::SendCommit(const CString& oldText, const CString& newText, bool tab, bool clickThrough)
{
    if (!m_edit)
        return;
    EditNotifyRecord record;
    record.component = this;
    record.oldText = oldText;
    record.newText = newText;
    record.tab = tab;
    record.clickThrough = clickThrough;
    SendEditRecord(record, false);
    // The typed changes printed the value anew under the open window, which covered the
    // box: once the window goes, the box shows it.
    RequestRedraw();
}

bool CInstEditBase::SendEditRecord(EditNotifyRecord& record, bool headerFromView)
{
    // Each link of this chain may be absent, for instance without an engine; then nothing is sent
    // and the caller gets false.
    IEngineServices* engine = Engine();
    ISchematicControlParent* window = engine ? GetSchematicViewServices().GetControlParent(engine->GetView()) : nullptr;
    CWnd* view = window ? window->GetHostWindow() : nullptr;
    if (!view)
        return false;
    if (headerFromView)
        record.header.hwndFrom = view->Native();
    // The earlier state is restored rather than plain false, so a send made while output was
    // already muted leaves it muted.
    const bool suppressed = m_suppressOutput;
    m_suppressOutput = true;
    // SendMessage returns only after the window has handled the message, so the record can live on
    // the caller's stack. If the handler comes back through SetData, its FireOutput stays silent.
    view->SendMessage(WM_NOTIFY, kEditCommitNotify, reinterpret_cast<LPARAM>(&record));
    m_suppressOutput = suppressed;
    return true;
}

void CInstEditBase::AbandonEdit()
{
    // The object stays in m_edit until the next BeginEdit replaces it, so a non-null m_edit does
    // not mean an open window; IsEditOpen tells that.
    if (m_edit)
        m_edit->Abandon();
}

void CInstEditBase::RequestRedraw()
{
    m_redraw.Request();
}

void CInstEditBase::OnRemove()
{
    AbandonEdit();
    CInstProperty::OnRemove();
    // Cancelling after the base class also catches a redraw requested during its own removal.
    m_redraw.Cancel();
}

void CInstEditBase::Unregister()
{
    AbandonEdit();
    m_redraw.Cancel();
    CInstProperty::Unregister();
}

void CInstEditBase::SetSize(float width, float)
{
    // NaN fails the comparison and gives the narrowest box too.
    m_width = width - kBodyMargin >= 1.0f ? width - kBodyMargin : 1.0f;
    // The outputs stand 2 units right of the box's width: a width of 14 gives a box of 10 and
    // outputs at 12. The clamp keeps a huge width from overflowing the 16-bit offset.
    const int16_t right = int16_t(std::clamp(Pixel(m_width + 2.0f), 0, int(INT16_MAX)));
    int index = 0;
    for (CConnectorOut* out : m_outputs) {
        out->SetIndex(index++);
        out->SetOffsets(right, out->GetYOffset());
    }
}

void CInstEditBase::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // SetSize expects the width with the margin, while the file holds the bare box width. A stored
    // 10 becomes 14 here and 10 again in SetSize; a file without a width keeps the present one the
    // same way.
    float width = m_width + kBodyMargin;
    if (fileVersion >= kWidthVersion) {
        ar >> width;
        width += kBodyMargin;
    }
    bool on = false;
    if (fileVersion >= kPropertiesFlagVersion) {
        BYTE flag = 0;
        ar >> flag;
        on = flag != 0;
    }
    StoredProperties stored;
    // From version 54 a byte of its own tells whether a relink record follows, independent of the
    // flag. Version 53 has the flag alone, so a component that is on gets a new relink with
    // nothing read into it.
    if (fileVersion >= kLinkByteVersion) {
        BYTE hasRelink = 0;
        ar >> hasRelink;
        if (hasRelink) {
            stored.relink = MakeRelink();
            stored.relink->Load(ar, fileVersion);
        }
    } else if (on) {
        stored.relink = MakeRelink();
    }
    stored.on = on;
    SetSize(width, kSymbolHeight);
    AdoptProperties(std::move(stored), fileVersion >= kLinkByteVersion);
}

void CInstEditBase::SaveBin(CArchive& ar)
{
    // Written without the margin, and ahead of the base class's part, because LoadBin reads it in
    // that form and order.
    ar << m_width;
    CInstProperty::SaveBin(ar);
}

void CInstEditBase::SchematicMouseEvent(CMouseEvent* event)
{
    if (event && event->kind == mouseLDown)
        BeginEdit();
}

PanelHitInfo* CInstEditBase::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point)
        return nullptr;
    const Gdiplus::RectF area = EditArea();
    const float x = point->X - float(GetX());
    const float y = point->Y - float(GetY());
    // The right and bottom edges lie outside: a box 10 wide covers 1 <= x < 11. The negated form
    // makes a NaN coordinate a miss.
    if (!(x >= area.X && x < area.X + area.Width && y >= area.Y && y < area.Y + area.Height))
        return nullptr;
    m_hit.item = 1;
    // The result points into this component and is reused by the next hit test, so callers must
    // not free it.
    return &m_hit;
}

CStateData* CInstEditBase::GetData()
{
    return new CEditBaseStateData(m_text);
}

void CInstEditBase::SetData(CStateData* state)
{
    auto* edit = dynamic_cast<CEditBaseStateData*>(state);
    // A null state or one of another kind changes nothing, and the base class does not see it
    // either.
    if (!edit)
        return;
    m_text = edit->GetText();
    // The virtual call lets a subclass turn the restored text into its value before the base class
    // takes its part of the state.
    FireOutput();
    CInstProperty::SetData(state);
}

// The bounds reach one unit past the body on the left and right: at x = 5 with a box of 10, the
// body spans 5 to 17 and the bounds 4 to 18.
Gdiplus::RectF* CInstEditBase::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    *out = ScaleRectF(Gdiplus::RectF(float(GetX()) - 1.0f, float(GetY()) - 1.0f, m_width + kBodyMargin, kSymbolHeight),
                      zoom, true);
    return out;
}

void CInstEditBase::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (!graphics)
        return;
    const Gdiplus::RectF area = EditArea();
    const Gdiplus::RectF body((area.X + x - 1.0f) * zoom, (area.Y + y - 0.4f) * zoom, (m_width + 2.0f) * zoom,
                              (area.Height + 0.8f) * zoom);
    const bool bump = IsPropertiesOn();
    // The shadows, of the connectors too, are painted first so that the body and the box cover
    // them where they overlap.
    if (AreShadowsDrawn()) {
        Gdiplus::RectF shadow = body;
        shadow.Offset(0.4f * zoom, 0.4f * zoom);
        FillBody(graphics, shadow, bump, zoom, kShadowColour);
        DrawConnectors(graphics, x, y, zoom, 1);
    }
    FillBody(graphics, body, bump, zoom, kBodyColour);
    DrawConnectors(graphics, x, y, zoom, 0);
    const Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
    graphics->FillRectangle(&white, ScaleRectF(Gdiplus::RectF(area.X + x, area.Y + y, m_width, area.Height), zoom, true));
    if (bump)
        DrawPropertiesMark(graphics, body, zoom);
    {
        CGraphicsQualityScope quality(graphics, true);
        // The font height follows the box, less 0.4 units: (2 - 0.4) * 10 = 16 pixels at zoom 10.
        // The font is made anew on each draw and freed at the end of the block.
        std::unique_ptr<Gdiplus::Font> font(CreateUiFont(kUiFontStyle, float(Pixel((area.Height - 0.4f) * zoom))));
        DrawTextInRectNoWrap(graphics,
                             ScaleRectF(Gdiplus::RectF(area.X + x, area.Y + y + 0.125f, m_width, area.Height - 0.125f),
                                        zoom, true),
                             m_text, font.get(), 0xFF000000, 0, 0, false);
    }
    DrawComponentLabel(graphics, GetName(), Gdiplus::PointF(x, y - 1.5f), float(Pixel(m_width + 4.0f)), zoom);
}
