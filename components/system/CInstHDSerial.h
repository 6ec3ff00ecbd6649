#pragma once
// CInstHDSerial: the serial number of the volume holding the root folder, as upper-case
// hexadecimal without leading zeros, renewed on each trigger; empty when the system names
// none.
#include "engine/protocol/CInst.h"

class CInstHDSerial : public CInst {
public:
    CInstHDSerial(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    CString m_text;
};

// The text of the root volume's serial: the low 32 bits of its file-system id in "%X",
// empty for 0 or when the volume cannot be asked.
CString RootVolumeSerialText();
