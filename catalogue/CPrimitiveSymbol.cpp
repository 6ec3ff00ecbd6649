#include "catalogue/CPrimitiveSymbol.h"

#include "base/RunMode.h"
#include "catalogue/types/CInOutSymbol.h"

#include <atomic>
#include <utility>

using Gdiplus::ARGB;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

const SymbolConnector* EntryAt(const std::vector<SymbolConnector>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

// Row labels sit on their connector's row; group labels span their rows.
constexpr float kLabelTop = 2.2f;
constexpr float kLabelHeight = 1.6f;

}  // namespace

bool SymbolGlyphsAreBuilt()
{
    int32_t mode = GetRunMode();
    return mode == kRunModeEditor || IsFLStudioRunMode();
}

CPrimitiveSymbol::CPrimitiveSymbol(int typeId) : m_typeId(int16_t(typeId)) {}

CInOutSymbol* CPrimitiveSymbol::GetInputSymbol(int index) const
{
    const SymbolConnector* entry = EntryAt(m_inputs, index);
    return entry ? entry->type : nullptr;
}

CInOutSymbol* CPrimitiveSymbol::GetOutputSymbol(int index) const
{
    const SymbolConnector* entry = EntryAt(m_outputs, index);
    return entry ? entry->type : nullptr;
}

CString CPrimitiveSymbol::GetInputName(int index) const
{
    const SymbolConnector* entry = EntryAt(m_inputs, index);
    return entry ? entry->name : CString();
}

CString CPrimitiveSymbol::GetOutputName(int index) const
{
    const SymbolConnector* entry = EntryAt(m_outputs, index);
    return entry ? entry->name : CString();
}

PointF CPrimitiveSymbol::GetInputOffset(int index) const
{
    const SymbolConnector* entry = EntryAt(m_inputs, index);
    return entry ? PointF(entry->x, entry->y) : PointF();
}

PointF CPrimitiveSymbol::GetOutputOffset(int index) const
{
    const SymbolConnector* entry = EntryAt(m_outputs, index);
    return entry ? PointF(entry->x, entry->y) : PointF();
}

namespace {

std::atomic<SymbolGlyphPainterFactory> g_painterFactory{nullptr};

}  // namespace

SymbolGlyphPainterFactory SetSymbolGlyphPainterFactory(SymbolGlyphPainterFactory factory)
{
    return g_painterFactory.exchange(factory);
}

void CPrimitiveSymbol::DrawGlyphs(Gdiplus::Graphics* graphics, float zoom, float x, float y,
                                  bool shadowPass) const
{
    SymbolGlyphPainterFactory factory = g_painterFactory.load();
    if (!factory || !graphics || m_glyphs.empty())
        return;
    if (std::unique_ptr<ISymbolGlyphPainter> painter = factory(graphics))
        DrawGlyphs(*painter, zoom, x, y, shadowPass);
}

void CPrimitiveSymbol::SetLabel(TextRef text)
{
    m_labelId = text.id;
    m_label = text.Load();
}

void CPrimitiveSymbol::SetLabel(const CString& text)
{
    m_labelId = 0;
    m_label = text;
}

void CPrimitiveSymbol::SetRect(float x, float y, float width, float height)
{
    m_bounds = RectF(x, y, width, height);
}

int CPrimitiveSymbol::AddConnector(std::vector<SymbolConnector>& list, float x, float y,
                                   int connectorType, const CString& name, const char* side)
{
    CInOutSymbol* type = GetInOutSymbol(connectorType);
    if (!type) {
        CString message;
        message.Format("Symbol %d: %s symbol %d not found", int(m_typeId), side, connectorType);
        throw message;
    }
    list.push_back(SymbolConnector{type, name, x, y});
    return int(list.size()) - 1;
}

int CPrimitiveSymbol::AddInput(float y, int connectorType, const CString& name)
{
    return AddConnector(m_inputs, 0, y, connectorType, name, "input");
}

int CPrimitiveSymbol::AddOutput(float y, int connectorType, const CString& name)
{
    return AddConnector(m_outputs, m_bounds.Width - 2, y, connectorType, name, "output");
}

int CPrimitiveSymbol::AddStdInput(int row, int connectorType, TextRef label, TextRef name,
                                  float extra)
{
    CString labelText = label.Load();
    CString nameText = name.Load();
    if (nameText.IsEmpty())
        std::swap(nameText, labelText);
    int index = AddInput(float(2 * row + 1), connectorType, nameText);
    if (!labelText.IsEmpty())
        AddRowLabel(SymbolGlyphShape::StdInputLabel, sgkStdInputLabel, row - 1, labelText, extra);
    return index;
}

int CPrimitiveSymbol::AddStdOutput(int row, int connectorType, TextRef label, TextRef name,
                                   float extra)
{
    CString labelText = label.Load();
    CString nameText = name.Load();
    if (nameText.IsEmpty())
        std::swap(nameText, labelText);
    int index = AddOutput(float(2 * row + 1), connectorType, nameText);
    if (!labelText.IsEmpty())
        AddRowLabel(SymbolGlyphShape::StdOutputLabel, sgkStdOutputLabel, row - 1, labelText,
                    extra);
    return index;
}

void CPrimitiveSymbol::SetArea(const RectF& rect, const CString& name)
{
    m_areas[name] = rect;
}

const RectF* CPrimitiveSymbol::FindArea(const CString& name) const
{
    auto it = m_areas.find(name);
    return it == m_areas.end() ? nullptr : &it->second;
}

bool CPrimitiveSymbol::HasTag(const CString& text) const
{
    for (const CString& tag : m_tags)
        if (tag == text)
            return true;
    return false;
}

void CPrimitiveSymbol::SetCategory(TextRef text)
{
    m_categoryId = text.id;
    m_category = text.Load();
}

void CPrimitiveSymbol::SetCategory(const CString& text)
{
    m_categoryId = 0;
    m_category = text;
}

void CPrimitiveSymbol::AddGlyph(SymbolGlyph glyph)
{
    if (SymbolGlyphsAreBuilt())
        m_glyphs.push_back(std::move(glyph));
}

void CPrimitiveSymbol::AddRectFilled(const RectF& rect, ARGB colour)
{
    AddGlyph({.kind = sgkShape, .shape = SymbolGlyphShape::RectFilled, .rect = rect,
              .colour = colour});
}

void CPrimitiveSymbol::AddRoundRectFilled(const RectF& rect, ARGB colour)
{
    AddGlyph({.kind = sgkShape, .shape = SymbolGlyphShape::RoundRectFilled, .rect = rect,
              .colour = colour});
}

void CPrimitiveSymbol::AddEllipseFilled(const RectF& rect, ARGB colour)
{
    AddGlyph({.kind = sgkShape, .shape = SymbolGlyphShape::EllipseFilled, .rect = rect,
              .colour = colour});
}

void CPrimitiveSymbol::AddLine(float x, float y, float dx, float dy, ARGB colour, float penWidth)
{
    AddGlyph({.kind = sgkForeground, .shape = SymbolGlyphShape::Line, .rect = RectF(x, y, dx, dy),
              .colour = colour, .penWidth = penWidth});
}

void CPrimitiveSymbol::AddArc(const RectF& rect, ARGB colour, float penWidth, float startAngle,
                              float sweepAngle)
{
    AddGlyph({.kind = sgkForeground, .shape = SymbolGlyphShape::Arc, .rect = rect,
              .colour = colour, .penWidth = penWidth, .startAngle = startAngle,
              .sweepAngle = sweepAngle});
}

void CPrimitiveSymbol::AddText(const RectF& rect, const CString& text, float fontSize,
                               ARGB colour, int alignment)
{
    AddGlyph({.kind = sgkForeground, .shape = SymbolGlyphShape::Text, .rect = rect,
              .colour = colour, .text = text, .fontSize = fontSize, .alignment = alignment,
              .fontStyle = kSymbolTextFontStyle});
}

void CPrimitiveSymbol::AddRowLabel(SymbolGlyphShape shape, int32_t kind, int row,
                                   const CString& text, float extra)
{
    AddGlyph({.kind = kind, .shape = shape,
              .rect = RectF(0, 2.0f * float(row) + kLabelTop, 0, kLabelHeight), .text = text,
              .row = row, .extraWidth = extra});
}

void CPrimitiveSymbol::AddGroupLabel(SymbolGlyphShape shape, int32_t kind, int firstRow,
                                     int rowCount, const CString& text)
{
    int row = firstRow - 1;
    AddGlyph({.kind = kind, .shape = shape,
              .rect = RectF(0, 2.0f * float(row) + kLabelTop, 0, 2.0f * float(rowCount) - 0.4f),
              .text = text, .row = row, .rowCount = rowCount});
}

void CPrimitiveSymbol::AddInputGroupLabel(int firstRow, int rowCount, const CString& text)
{
    AddGroupLabel(SymbolGlyphShape::StdInputGroupLabel, sgkStdInputGroup, firstRow, rowCount,
                  text);
}

void CPrimitiveSymbol::AddOutputGroupLabel(int firstRow, int rowCount, const CString& text)
{
    AddGroupLabel(SymbolGlyphShape::StdOutputGroupLabel, sgkStdOutputGroup, firstRow, rowCount,
                  text);
}

void CPrimitiveSymbol::DrawGlyphs(ISymbolGlyphPainter& painter, float zoom, float x, float y,
                                  bool shadowPass) const
{
    PointF offset(x, y);
    for (const SymbolGlyph& glyph : m_glyphs) {
        if (shadowPass && !(glyph.kind & sgkForeground))
            painter.DrawShadow(glyph, zoom, offset);
        else
            painter.DrawIfVisible(glyph, zoom, offset);
    }
}
