#pragma once
// The text LCD: texts laid out over the display's rows or one character at a position,
// the cursor, backlight, contrast, brightness, the screen addressed and its size. Any
// device of the library's text-LCD class is accepted; it sends nothing back.
#include "components/hardware/phidgets/CInstPhidgets.h"
#include "components/hardware/phidgets/LcdText.h"

class CInstPhidgets8_8_8LCD final : public CInstPhidgets {
public:
    CInstPhidgets8_8_8LCD(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgets8_8_8LCD() override { CloseGate(); }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    int SizeCode() const { return m_sizeCode; }

protected:
    void CreateHandle() override;
    bool IsSupportedDevice(int) override { return true; }
    void SendLinkedSettings() override;

private:
    void ShowText(CString text, int position);
    void Send(int input);

    int m_sizeCode = kDefaultLcdSizeCode;
};
