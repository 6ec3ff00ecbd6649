#pragma once
// CInstHDSerial: the serial number of the volume holding the root folder, as upper-case
// hexadecimal without leading zeros, renewed on each trigger; empty when the system names
// none.
#include "components/system/info/CInstRenewedText.h"

class CInstHDSerial : public CInstRenewedText {
public:
    using CInstRenewedText::CInstRenewedText;

protected:
    CString ComputeText() override;
};

// The text of the root volume's serial: the low 32 bits of its file-system id in "%X",
// empty for 0 or when the volume cannot be asked.
CString RootVolumeSerialText();
