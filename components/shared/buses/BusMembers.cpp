#include "components/shared/buses/BusMembers.h"

#include "base/StringUtils.h"
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOStdPrimitive.h"
#include "components/gui/draw/ComponentLabel.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"

#include <algorithm>

std::vector<CString> ParseBusNames(const CString& text)
{
    std::vector<CString> names;
    if (!text.IsEmpty())
        SplitString(text, names, ",", true, true);
    return names;
}

bool IsFloatStreamType(int type)
{
    return type == ctPoly || type == ctMono || type == ctMono4 || type == ctStream;
}

bool IsBusStreamType(int type)
{
    switch (type) {
    case ctPoly: case ctMono: case ctMono4: case ctStream:
    case ctPolyBoolean: case ctMonoBoolean: case ctStreamBoolean:
    case ctStreamDouble: case ctPolyDouble: case ctMonoDouble: case ctMono4Double:
    case ctMonoInt:
        return true;
    default:
        return false;
    }
}

float CatalogueBusColumn(const CInst& component)
{
    const ITypeRecord* record = component.GetTypeRecord();
    return record ? record->GetBounds().Width - 2.0f : 6.0f;
}

float HeldBusColumn(float column, float catalogueColumn)
{
    // A column below the catalogue's (or not a number) would hide the connectors; one past
    // what a connector's offset can hold cannot be placed.
    constexpr float kWidestColumn = 32767.0f;
    if (!(column >= catalogueColumn))
        return catalogueColumn;
    return std::min(column, kWidestColumn);
}

float ReadBusColumn(CArchive& ar, int16_t fileVersion, float catalogueColumn)
{
    constexpr int16_t kColumnVersion = 91;
    float column = catalogueColumn;
    if (fileVersion >= kColumnVersion)
        ar >> column;
    return HeldBusColumn(column, catalogueColumn);
}

CString ShortenTagText(const CString& text, const std::function<bool(const CString&)>& tooWide)
{
    if (!tooWide(text))
        return text;
    int n = 1;
    while (!tooWide(text.Left(n) + "...") && n < text.GetLength() - 1)
        ++n;
    return text.Left(n - 1) + "...";
}

namespace {

constexpr Gdiplus::ARGB kTagFill = 0xFF808080;
constexpr Gdiplus::ARGB kTagText = 0xFFFFFFFF;

void DrawTag(Gdiplus::Graphics* graphics, const BusTag& tag, float x, float y, float zoom)
{
    const Gdiplus::RectF r((x + tag.rect.X) * zoom, (y + tag.rect.Y) * zoom, tag.rect.Width * zoom,
                           tag.rect.Height * zoom);
    const float d = r.Height;
    Gdiplus::SolidBrush fill{Gdiplus::Color(kTagFill)};
    const float bar = std::max(0.0f, r.Width - d / 2);
    graphics->FillRectangle(&fill, tag.roundRight ? r.X : r.X + d / 2, r.Y, bar, r.Height);
    graphics->FillEllipse(&fill, tag.roundRight ? r.X + r.Width - d : r.X, r.Y, d, d);
    Gdiplus::Font font("Arial", 0.8f * zoom);
    const float fits = r.Width - 0.65f * zoom;
    const CString text = ShortenTagText(tag.text, [&](const CString& t) {
        Gdiplus::RectF box;
        graphics->MeasureString(t, &font, Gdiplus::RectF(0, 0, 0, 0), nullptr, &box);
        return box.Width >= fits;
    });
    Gdiplus::SolidBrush ink{Gdiplus::Color(kTagText)};
    const Gdiplus::RectF layout(r.X + 0.4f * zoom, r.Y + 0.06f * zoom, r.Width, r.Height);
    graphics->DrawString(text, &font, layout, nullptr, &ink);
}

} // namespace

void DrawBusBody(CInst& component, const CString& title, float width, const std::vector<BusTag>& tags,
                 Gdiplus::Graphics* graphics, float x, float y, float zoom)
{
    if (!graphics || zoom == 0)
        return;
    const Gdiplus::PointF at(x, y);
    const float height = float(2 * std::max(component.GetInputCount(), component.GetOutputCount()) + 3);
    CGOStdPrimitiveBackground body(Gdiplus::RectF(0, 0, width, height));
    body.Draw(graphics, zoom, at);
    CGOStdPrimitiveTitle heading(Gdiplus::RectF(0, 0, width, CGOStdPrimitiveTitle::kHeight), title, true);
    heading.Draw(graphics, zoom, at);
    if (width > 2)
        for (const BusTag& tag : tags)
            if (!tag.text.IsEmpty())
                DrawTag(graphics, tag, x, y, zoom);
    component.DrawConnectors(graphics, x, y, zoom, 0);
    if (!component.GetName().IsEmpty())
        DrawComponentLabel(graphics, component.GetName(), Gdiplus::PointF(x, y - 1.5f), width + 2, zoom);
}

Gdiplus::RectF* BusBounds(CInst& component, float width, int minimumRows, Gdiplus::RectF* out, float zoom)
{
    const int rows = std::max({component.GetInputCount() + 1, component.GetOutputCount() + 1, minimumRows});
    *out = Gdiplus::RectF((float(component.GetX()) - 1.0f) * zoom, float(component.GetY()) * zoom,
                          (width + 2.0f) * zoom, float(2 * rows + 1) * zoom);
    return out;
}
