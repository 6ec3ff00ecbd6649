#pragma once
// CInstAllEdit (types 11 Float, 29 Int, 88 String, 406 Boolean; the old ids 117, 118 and
// 119 are built as 88, 11 and 29): a constant held as an edit text, with one input and one
// output of its value type. Committing the text applies it (a number for Float and Int,
// "True" for Boolean), prints it anew from the value and sends a trigger on output 0. A
// trigger at input 0 takes the value of the component linked there and passes the
// trigger on with its call id; a pull with a new call id while input 0 is linked takes the
// input's value first, so values pass through.
//
// Stored after the common record: the box width, the properties flag and a link byte by
// file version, then the value of the component's type. The properties record a link
// byte of 1 announces cannot be read yet; such a record fails the load with a clear error.
// Drawing, the mouse and the edit window are not built yet.
#include "engine/protocol/CInst.h"
#include "engine/protocol/IEditText.h"

class CInstAllEdit : public CInst, public IEditText {
public:
    enum ValueType : int { kString = 1, kFloat = 2, kInt = 3, kBoolean = 15 };

    CInstAllEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    // The box is width - 4 units wide, at least 1.
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }

    void SetEditText(const CString& text) override { m_text = text; }
    void CommitEditText() override;

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    int GetValueType() const { return m_type; }
    const CString& GetEditText() const { return m_text; }
    float GetBoxWidth() const { return m_width; }
    bool HasPropertiesFlag() const { return m_propertiesFlag; }

private:
    // The value from the text, by type.
    void ApplyText();
    // The text printed anew from the value (a String keeps its value as text).
    void PrintText();
    // The value of the component's type from input 0 with the call id.
    void FetchFromInput(CallId id);
    // A pull with a new call id while input 0 is linked and no trigger of this component
    // travels with that id takes the input's value first.
    void PassThrough(CallId id);
    void SendTrigger(CallId id);

    int m_type;
    float m_width;
    bool m_propertiesFlag = false;
    float m_float = 0.0f;
    bool m_bool = false;
    int32_t m_int = 0;
    CString m_string;
    CString m_text;
    CallId m_lastPulled = CallId(-1);
    CallId m_lastFired = CallId(-1);
};
