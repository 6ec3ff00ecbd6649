#pragma once
// CInstGenerateGuid: a fresh random GUID text ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}") on
// every trigger, kept with the schematic so a saved one survives reloading.
#include "base/Guid.h"
#include "engine/protocol/CInst.h"

#include <optional>

class CInstGenerateGuid : public CInst {
public:
    CInstGenerateGuid(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    CString m_text;
};

// A random (version 4, RFC 4122 variant) GUID from the kernel's generator; none when the
// generator cannot answer.
std::optional<GUID> RandomGuid();
