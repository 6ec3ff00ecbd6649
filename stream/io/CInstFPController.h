#pragma once
// CInstFPController (type 538): names a controller value for the host of run modes 4 and
// 5. Input 0 is the controller's name, input 1 its value. When the name changes, the value
// changes, on attach and on leaving the engine it reports to the engine's owner callback
// (code 12) the old and the new name, the value and the controller index the host gave
// last; the host may answer a new index in the index text, and an index of -1 empties the
// name. Without an owner callback (every VST deliverable) it reports nothing. Stored: the
// index.
#include "engine/protocol/CInst.h"

#include <cstddef>

// What the owner callback receives with code 12. The host may write a new index into
// `index`, at most kIndexCapacity bytes with the terminating NUL; anything that is not a
// whole number in the int32 range there means no controller (-1).
struct ControllerReport {
    static constexpr int kCode = 12;
    static constexpr size_t kIndexCapacity = 16;
    const char* firstName;
    const char* secondName;
    const char* value;
    char index[kIndexCapacity];
};

class CInstFPController : public CInst {
public:
    static constexpr int kTypeId = 538;

    CInstFPController(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override { return "Controller"; }
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnRemove() override;
    void OnReinsert() override;
    // Leaving the engine: reports the name going (name, empty text).
    void Unregister() override;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    const CString& GetControllerName() const { return m_name; }
    int GetControllerIndex() const { return m_index; }

private:
    // Reads both inputs with a fresh call id and reports (old name, new name).
    void ReadInputsAndReport();
    void Report(const CString& first, const CString& second);

    CString m_name;
    float m_value = 0.0f;
    int m_index = -1;
};
