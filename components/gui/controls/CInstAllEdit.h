#pragma once
// CInstAllEdit (types 11 Float, 29 Int, 88 String, 406 Boolean; the old ids 117, 118 and
// 119 are built as 88, 11 and 29): a constant held as an edit text, with one input and one
// output of its value type. Committing the text applies it (a number for Float and Int,
// "True" for Boolean), prints it anew from the value and sends a trigger on output 0. A
// trigger at input 0 takes the value of the component linked there and passes the
// trigger on with its call id; a pull with a new call id while input 0 is linked takes the
// input's value first, so values pass through.
//
// Stored after the common record: the edit base's part (box width, properties flag, the
// properties relink by file version), then the value of the component's type.
#include "components/gui/controls/CInstEditBase.h"
#include "components/gui/controls/ValueTexts.h"
#include "engine/protocol/IEditText.h"

class CInstAllEdit : public CInstEditBase, public IEditText {
public:
    enum ValueType : int { kString = 1, kFloat = 2, kInt = 3, kBoolean = 15 };

    CInstAllEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    void SetEditText(const CString& text) override { SetText(text); }

    // A Float or Int edit's spinner (the box's last unit): a press there starts a drag that
    // changes the value by whole steps of 8 pixels up or down; a press elsewhere on the box
    // opens the typing window. A Boolean toggles on a press; a String opens the window.
    void SchematicMouseEvent(CMouseEvent* event) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    // The step a drag takes for a movement of (dx, dy) in steps of 8 pixels.
    static double SpinnerStep(bool isFloat, bool ctrl, float dx, float dy);
    bool IsDragging() const { return m_dragging; }
    void CommitEditText() override;
    // Applies the text and prints it anew, then the base's trigger.
    void FireOutput() override;

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    // The text read as the value a String edit feeds an input of another type.
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float zoom, int16_t output) override;
    Gdiplus::Font* R2L_GetFont(CallId id, float zoom, int16_t output) override;
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    // A known MIDI message shows as its text; every message passes a trigger on.
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    bool QueuesMidi() override { return true; }
    // Either connector's type changes the whole component's (String, Float, Int, Boolean).
    void SetInputType(int index, int type) override;
    void SetOutputType(int index, int type) override;
    bool IsInputTypeSettable(int) override { return true; }
    bool IsOutputTypeSettable(int) override { return true; }
    std::vector<int> GetAllowedInputTypes(int16_t) override;
    std::vector<int> GetAllowedOutputTypes(int16_t) override;
    // A property of the properties module changed: the value is read back from it.
    void PropertyChanged(CallId id, uint8_t) override;

    int GetValueType() const { return m_type; }
    const CString& GetEditText() const { return GetText(); }
    bool HasPropertiesFlag() const { return IsPropertiesOn(); }

protected:
    bool KeepsSpinnerFree() const override { return m_type != kString; }
    // A Boolean is shown by "CheckBox", every other type by "EditControl".
    uint16_t GetPropertiesResourceId() const override { return m_type == kBoolean ? 4003 : 4000; }

private:
    // The value from the text, by type.
    void ApplyText();
    // The value as its text: a number as the edit prints it, "True" or "False", or the
    // string value itself. A pull of the text answers this whatever the type.
    CString PrintedValue() const;
    // The text printed anew from the value (a String keeps its value as text).
    void PrintText();
    // The value of the component's type from input 0 with the call id.
    void FetchFromInput(CallId id);
    // A pull with a new call id while input 0 is linked and no trigger of this component
    // travels with that id takes the input's value first.
    void PassThrough(CallId id);
    void SendTrigger(CallId id);
    bool HasSpinner() const { return m_type == kFloat || m_type == kInt; }
    Gdiplus::RectF SpinnerArea() const;
    void StartDrag(const CMouseEvent& event);
    void DragStep(const CMouseEvent& event);
    void ToggleBoolean();
    void ChangeType(int type);
    // The string value takes the text; the lists are rebuilt when it changed.
    void TakeString(const CString& text);
    void TriggerProperties(CallId id);

    int m_type;
    float m_float = 0.0f;
    bool m_bool = false;
    int32_t m_int = 0;
    CString m_string;
    bool m_dragging = false;
    double m_step = 0;
    float m_startFloat = 0;
    int32_t m_startInt = 0;
    Gdiplus::PointF m_dragStart;
    PanelHitInfo m_spinnerHit;
    ValueTexts m_texts{ValueTexts::FontNames::NameAlone};
};
