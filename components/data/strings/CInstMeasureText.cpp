/*
 * Measures a text with GDI+ when CheckNewCallId takes the call id of a pull as new, and otherwise
 * answers the rectangle held from before. The caller gets a pointer to that one member, so a later
 * measurement changes what it points to.
 */
#include "components/data/strings/CInstMeasureText.h"

#include "components/data/base/GreenRoad.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/TextMeasuringGraphics.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"

#include <memory>

using namespace Gdiplus;

RectF* CInstMeasureText::R2L_GetArea(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_measuredId))
        Measure(id);
    return &m_area;
}

// Unlinked font and format: Arial Black of em size 1, centred both ways.
void CInstMeasureText::Measure(CallId id)
{
    IEngineServices* engine = Engine();
    std::unique_ptr<TextMeasuringGraphics> graphics = engine ? engine->GetTextMeasuringGraphics() : nullptr;
    if (!graphics)
        return;
    // Cleared only once there is a graphics to measure with: from here on a missing layout or an
    // empty text answers an empty rectangle instead of the last one.
    m_area = RectF();
    const CString text = InputString(*this, 0, id);
    CConnectorIn* areaInput = GetInputConnector(1);
    const RectF* layout = areaInput ? areaInput->R2L_GetArea(id) : nullptr;
    if (!layout || text.IsEmpty())
        return;
    CConnectorIn* fontInput = GetInputConnector(2);
    const Font* font = fontInput ? fontInput->R2L_GetFont(id, 1.0f) : nullptr;
    CConnectorIn* formatInput = GetInputConnector(3);
    const StringFormat* format = formatInput ? formatInput->R2L_GetStringFormat(id) : nullptr;
    // The default font and the centred format are declared outside their if blocks so that they
    // live until the measurement.
    std::unique_ptr<Font> defaultFont;
    if (!font) {
        defaultFont = std::make_unique<Font>(u"Arial Black", 1.0f, FontStyleRegular, UnitPixel);
        font = defaultFont.get();
    }
    StringFormat centred;
    if (!format) {
        centred.SetAlignment(StringAlignmentCenter);
        centred.SetLineAlignment(StringAlignmentCenter);
        format = &centred;
    }
    graphics->Graphics().MeasureString(text, font, *layout, format, &m_area);
}
