#include "components/hardware/phidgets/CInstPhidgets8_8_8LCD.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/InputValues.h"

#include <algorithm>

namespace {

enum Input { inText = 2, inPosition, inCursor, inBacklight, inContrast, inBrightness, inScreen, inSize };
constexpr int kNameId = 24127;
constexpr int kUnplaced = -1; // the text is laid out over the rows

int Byte(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

CInstPhidgets8_8_8LCD::CInstPhidgets8_8_8LCD(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgets8_8_8LCD::GetTypeName() { return LoadStringResource(kNameId); }
CString CInstPhidgets8_8_8LCD::GetTypeDescription() { return LoadStringResource(kNameId - 1); }

void CInstPhidgets8_8_8LCD::CreateHandle()
{
    Api().CPhidgetTextLCD_create(HandleCell());
}

void CInstPhidgets8_8_8LCD::SendLinkedSettings()
{
    // The screen and its size before any text is written.
    for (int input : {int(inScreen), int(inSize)})
        if (IsInputLinked(*this, input))
            TriggerSelf(input);
    CInstPhidgets::SendLinkedSettings();
}

void CInstPhidgets8_8_8LCD::L2R_TriggerId(CallId id, int16_t input)
{
    if (!CheckPhidgetsDll(true, true) || !GetSynth())
        return;
    if (input < inText || input > inSize) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (IsAttached() && Handle())
        Send(input);
}

void CInstPhidgets8_8_8LCD::Send(int input)
{
    const Phidget21Api& api = Api();
    PhidgetHandle h = Handle();
    switch (input) {
    case inText: {
        int position = InputInt(*this, inPosition);
        if (position == 0 && !IsInputLinked(*this, inPosition))
            position = kUnplaced;
        ShowText(InputString(*this, inText), position);
        break;
    }
    case inCursor: {
        const int c = InputInt(*this, inCursor);
        api.CPhidgetTextLCD_setCursorOn(h, c > 0); // a negative mode is no mode: off
        api.CPhidgetTextLCD_setCursorBlink(h, c > 1);
        break;
    }
    case inBacklight: api.CPhidgetTextLCD_setBacklight(h, InputBoolean(*this, inBacklight)); break;
    case inContrast: api.CPhidgetTextLCD_setContrast(h, Byte(255 - InputInt(*this, inContrast))); break;
    case inBrightness: api.CPhidgetTextLCD_setBrightness(h, Byte(InputInt(*this, inBrightness))); break;
    case inScreen: api.CPhidgetTextLCD_setScreen(h, InputInt(*this, inScreen)); break;
    case inSize:
        if (const int code = ParseLcdSize(InputString(*this, inSize))) {
            m_sizeCode = code;
            api.CPhidgetTextLCD_setScreenSize(h, code);
        }
        break;
    default: break;
    }
}

void CInstPhidgets8_8_8LCD::ShowText(CString text, int position)
{
    const Phidget21Api& api = Api();
    PhidgetHandle h = Handle();
    if (text.IsEmpty()) {
        api.CPhidgetTextLCD_setDisplayString(h, 0, "");
        api.CPhidgetTextLCD_setDisplayString(h, 1, "");
        return;
    }
    text.Replace("\r\n", "\n");
    const LcdSize size = LcdSizeOfCode(m_sizeCode);
    if (position != kUnplaced) {
        // A position off the display, before it included, writes nothing.
        if (position < 0 || position >= size.rows * size.columns)
            return;
        api.CPhidgetTextLCD_setDisplayCharacter(h, position / size.columns, position % size.columns,
                                               static_cast<unsigned char>(text[0]));
        return;
    }
    const std::array<CString, 4> lines = LayOutLcdText(text, size.rows, size.columns);
    for (int row = 0; row < size.rows; ++row)
        api.CPhidgetTextLCD_setDisplayString(h, row, lines[size_t(row)].GetString());
}
