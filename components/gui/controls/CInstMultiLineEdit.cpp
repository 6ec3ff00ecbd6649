/*
 * Keeps a block of text with line markers and serves it to linked inputs as text or as a value
 * read out of it. New text arrives by a trigger or MIDI message through SetText, by SetData, or
 * from the code editor, which works on m_state directly. Each way calls TextReplaced, so that
 * m_texts and the painting editor learn of the change, and does so before the output is sent.
 * While m_editorOpen is set, SetText does nothing.
 */
#include "components/gui/controls/CInstMultiLineEdit.h"

#include "components/gui/controls/CMultiLineEditStateData.h"
#include "components/gui/draw/CodeAreaDrawing.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CodeCommitNotify.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/CodeEditorServices.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/win/Crt.h"
#include "platform/window/CWnd.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinWidth = 1.0f;
constexpr float kMinHeight = 2.0f;
constexpr Gdiplus::ARGB kBodyColour = 0xFF006000;

} // namespace

// The base gets type 236 whatever id came in; the given id is kept only to pick the layout in
// LoadBin.
CInstMultiLineEdit::CInstMultiLineEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(kTypeId, synth, parent, x, y), m_storedTypeId(typeId)
{
}

CInstMultiLineEdit::~CInstMultiLineEdit() = default;

void CInstMultiLineEdit::OnRemove()
{
    CInst::OnRemove();
    m_redraw.Cancel();
}

void CInstMultiLineEdit::OnReinsert()
{
    // SetText and OpenEditor do nothing while this is set, and no OnEditFinished will come to
    // clear it.
    m_editorOpen = false;
    CInst::OnReinsert();
}

void CInstMultiLineEdit::Unregister()
{
    m_redraw.Cancel();
    CInst::Unregister();
}

void CInstMultiLineEdit::SetSize(float width, float height)
{
    // The comparison is false for NaN, which therefore takes the minimum. An outer size of 14 by
    // 16 gives a box of 10 by 14; a width of 4.5 leaves 0.5 and becomes 1.
    m_width = width - 4.0f >= kMinWidth ? width - 4.0f : kMinWidth;
    m_height = height - 2.0f >= kMinHeight ? height - 2.0f : kMinHeight;
    const int16_t right = int16_t(std::clamp(crt::FloatToInt(m_width + 2.0f), 0, int(INT16_MAX)));
    int index = 0;
    for (CConnectorOut* out : m_outputs) {
        out->SetIndex(index++);
        out->SetOffsets(right, out->GetYOffset());
    }
}

void CInstMultiLineEdit::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Filled apart from m_state and assigned once the reading is complete, so an archive that
    // throws midway leaves the old state in place.
    CMultiLineStateData state;
    if (m_storedTypeId == kOldTypeId) {
        ar >> state.text;
        m_state = state;
        TextReplaced();
        return;
    }
    float width = 0.0f;
    float height = 0.0f;
    ar >> width >> height >> state.text;
    if (fileVersion >= kMarkersVersion) {
        INT count = 0;
        ar >> count;
        const bool pairs = fileVersion >= kMarkerPairsVersion;
        // Tested before the cast to unsigned below, which would turn -1 into a huge count.
        if (count < 0)
            throw CArchiveException(CArchiveException::badIndex);
        ar.CheckCountFits(ULONGLONG(count), pairs ? 8u : 4u);
        for (INT i = 0; i < count; ++i) {
            INT line = i;
            INT marker = 0;
            if (pairs)
                ar >> line;
            ar >> marker;
            if (pairs || marker != 0)
                state.markers[line] = marker;
        }
    }
    m_state = state;
    // SetSize takes the outer size, so the margins it subtracts are added first; it also applies
    // the minimum and places the output connectors.
    SetSize(width + 4.0f, height + 2.0f);
    TextReplaced();
}

void CInstMultiLineEdit::SaveBin(CArchive& ar)
{
    ar << m_width << m_height << m_state.text;
    IEngineServices* engine = Engine();
    // LoadBin looks for markers only from version 144 on, so the part ends at the text for an
    // older schematic. With no engine to ask, the markers are written.
    if (engine && engine->GetSchematicVersion() < kMarkersVersion)
        return;
    ar << INT(m_state.markers.size());
    for (const auto& [line, marker] : m_state.markers)
        ar << INT(line) << INT(marker);
}

// Run this after any change to m_state; without it DisplayEditor would go on painting the old
// text.
void CInstMultiLineEdit::TextReplaced()
{
    m_texts.MarkTextChanged();
    m_reloadDrawing = true;
}

void CInstMultiLineEdit::SendOutput(CallId id)
{
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(id);
}

void CInstMultiLineEdit::SetText(const CString& text, CallId id)
{
    // The editor is given a pointer to m_state, so the text must not change under it. Stopping at
    // an equal text also ends a loop of links that brings the same text back.
    if (m_editorOpen || text == m_state.text)
        return;
    m_state.text = text;
    m_state.markers.clear();
    m_state.firstVisibleLine = 0;
    TextReplaced();
    // Sent only once the new state is complete, because a receiver may read the value back during
    // the trigger, as L2R_TriggerId does here.
    SendOutput(id);
    if (Engine() && IsInViewedModule())
        m_redraw.Request();
}

void CInstMultiLineEdit::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    CConnectorIn* in = GetInputConnector(0);
    SetText(in ? in->R2L_GetString(id) : CString(), id);
}

void CInstMultiLineEdit::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    CString text;
    if (message && ValueTexts::MidiText(*message, text))
        SetText(text, NextTriggerId());
}

void CInstMultiLineEdit::SetData(CStateData* state)
{
    auto* code = dynamic_cast<CMultiLineEditStateData*>(state);
    if (!code)
        return;
    // Unlike SetText, this takes over the markers and the first visible line too, and sends even
    // when the text is the same.
    m_state = code->GetState();
    TextReplaced();
    SendOutput(NextTriggerId());
}

CStateData* CInstMultiLineEdit::GetData()
{
    return new CMultiLineEditStateData(m_state);
}

float CInstMultiLineEdit::GetFontHeight()
{
    // Two grid units: 16 at a zoom of 8, which also stands in when there is no parent.
    return (GetParent() ? GetParent()->GetZoom() : 8.0f) * 2.0f;
}

void CInstMultiLineEdit::OnTextChanged()
{
    TextReplaced();
    if (Engine())
        SendOutput(NextTriggerId());
}

void CInstMultiLineEdit::OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after)
{
    m_editorOpen = false;
    if (after)
        m_state = *after;
    TextReplaced();
    const CMultiLineStateData opened = before ? *before : m_state;
    SendCodeCommit(this, opened, m_state);
}

void CInstMultiLineEdit::OpenEditor(const Gdiplus::PointF& point)
{
    IEngineServices* engine = Engine();
    auto* editors = dynamic_cast<CodeEditorServices*>(&GetSchematicViewServices());
    CInstCustom* module = GetParent();
    if (m_editorOpen || !engine || !engine->GetView() || !editors || !module)
        return;
    const Gdiplus::RectF area(float(GetX()) + 1.0f, float(GetY()), m_width, m_height);
    const CodeEditorRequest request = CodeAreaRequest(area, module->GetZoom(), module->GetViewOffset(), point);
    // A window that fails to open leaves the flag false, so the next click can try again.
    m_editorOpen = editors->OpenCodeEditor(engine->GetView(), this, request);
}

void CInstMultiLineEdit::SchematicMouseEvent(CMouseEvent* event)
{
    if (event && event->kind == mouseLDown)
        OpenEditor(Gdiplus::PointF(event->x, event->y));
}

PanelHitInfo* CInstMultiLineEdit::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point)
        return nullptr;
    const float x = point->X - float(GetX());
    const float y = point->Y - float(GetY());
    // The right and bottom edges are outside: a box 10 wide is hit from 1 up to, but not
    // including, 11. The negated test also turns NaN into a miss.
    if (!(x >= 1.0f && x < m_width + 1.0f && y >= 0.0f && y < m_height))
        return nullptr;
    m_hit.item = 1;
    return &m_hit;
}

Gdiplus::RectF* CInstMultiLineEdit::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    *out = ScaleRectF(Gdiplus::RectF(float(GetX()) - 1.0f, float(GetY()) - 1.0f, m_width + 4.0f, m_height + 2.0f),
                      zoom, true);
    return out;
}

IMultiLineEditor* CInstMultiLineEdit::DisplayEditor()
{
    const bool fresh = !m_display;
    if (fresh)
        m_display = CreateMultiLineEditor(this);
    if (m_display && (fresh || m_reloadDrawing))
        m_display->RestoreState(m_state);
    // Cleared even when no editor could be made, since a fresh one loads the state anyway.
    m_reloadDrawing = false;
    return m_display.get();
}

void CInstMultiLineEdit::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (!graphics)
        return;
    DrawCodeBody(*graphics, CodeBodyRect(x, y, m_width, m_height, zoom), kBodyColour, zoom,
                 [&] { DrawConnectors(graphics, x, y, zoom, 1); });
    DrawConnectors(graphics, x, y, zoom, 0);
    DrawCodeArea(*graphics, DisplayEditor(), CodeAreaRect(x, y, m_width, m_height, zoom), zoom, true);
    DrawComponentLabel(graphics, GetName(), Gdiplus::PointF(x, y - 1.5f), float(crt::FloatToInt(m_width + 4.0f)),
                       zoom);
}

bool CInstMultiLineEdit::R2L_GetBoolean(CallId, int16_t)
{
    return ValueTexts::ReadYesNo(m_state.text);
}

CString CInstMultiLineEdit::R2L_GetString(CallId, int16_t)
{
    return m_state.text;
}

Gdiplus::ARGB* CInstMultiLineEdit::R2L_GetColor(CallId, int16_t)
{
    // This and the readers below work from the one stored text, whatever the output number;
    // m_texts learns of a new text through TextReplaced.
    return m_texts.Colour(m_state.text);
}

Gdiplus::Pen* CInstMultiLineEdit::R2L_GetPen(CallId, float zoom, int16_t)
{
    return m_texts.Pen(m_state.text, zoom);
}

Gdiplus::Font* CInstMultiLineEdit::R2L_GetFont(CallId, float zoom, int16_t)
{
    return m_texts.Font(m_state.text, zoom);
}

Gdiplus::StringFormat* CInstMultiLineEdit::R2L_GetStringFormat(CallId, int16_t)
{
    return m_texts.StringFormat(m_state.text);
}

Gdiplus::RectF* CInstMultiLineEdit::R2L_GetArea(CallId, int16_t)
{
    return m_texts.Area(m_state.text);
}

std::vector<float>* CInstMultiLineEdit::R2L_GetFloatArray(CallId, int16_t)
{
    return m_texts.FloatList(m_state.text);
}

std::vector<int>* CInstMultiLineEdit::R2L_GetIntArray(CallId, int16_t)
{
    return m_texts.IntList(m_state.text);
}

std::vector<CString>* CInstMultiLineEdit::R2L_GetStringArray(CallId, int16_t)
{
    return m_texts.StringList(m_state.text);
}
