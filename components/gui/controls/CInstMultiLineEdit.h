#pragma once
// A block of text on its own body in the schematic (type 236; files of the old id 25 keep
// only the text): the text goes out on the String output, a trigger at the String input
// or a MIDI message replaces it, and linked inputs of other types read it as their value
// (the multi-line rules: a font takes its family only when a size follows; TRUE, YES, T,
// Y and ON are true). A click opens the code editor window over the box; its end hands
// the schematic window the old and the new state for one undoable change.
//
// Stored: width, height (not for id 25), the text, then the line markers (from file
// version 144; pairs from 153, an array of one marker a line before).
#include "components/gui/controls/DeferredComponentRedraw.h"
#include "components/gui/controls/ValueTexts.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/IEmbeddedEditor.h"
#include "engine/protocol/IMultiLineEditor.h"
#include "engine/protocol/PanelHitInfo.h"

class CInstMultiLineEdit : public CInst, public IEmbeddedEditor {
public:
    CInstMultiLineEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMultiLineEdit() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnRemove() override;
    // Back after a removal (an undone delete): an editing window open at the removal
    // closed without an end.
    void OnReinsert() override;
    void Unregister() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    // The box is width - 4 by height - 2, at least 1 by 2 (NaN too).
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }
    void SchematicMouseEvent(CMouseEvent* event) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void SetData(CStateData* state) override;
    CStateData* GetData() override;
    bool QueuesMidi() override { return true; }

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float zoom, int16_t output) override;
    Gdiplus::Font* R2L_GetFont(CallId id, float zoom, int16_t output) override;
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;

    // The code editor window.
    CMultiLineStateData* GetEditedState() override { return &m_state; }
    float GetFontHeight() override;
    void OnTextChanged() override;
    void OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after) override;

    // Replaces the text (markers cleared, first line 0) and sends it with the call id;
    // nothing while the editor is open or when the text is the same.
    void SetText(const CString& text, CallId id);
    // Opens the code editor over the box; the caret goes to the point (grid units of the
    // module) when both its coordinates are positive.
    void OpenEditor(const Gdiplus::PointF& point);

    const CMultiLineStateData& GetState() const { return m_state; }
    float GetBoxWidth() const { return m_width; }
    float GetBoxHeight() const { return m_height; }
    bool IsEditorOpen() const { return m_editorOpen; }
    bool IsRedrawQueued() const { return m_redraw.IsQueued(); }

    static constexpr int kOldTypeId = 25;
    static constexpr int kTypeId = 236;
    static constexpr int16_t kMarkersVersion = 144;
    static constexpr int16_t kMarkerPairsVersion = 153;

private:
    void SendOutput(CallId id);
    void TextReplaced();
    // The windowless editor painting the text, made on the first paint.
    IMultiLineEditor* DisplayEditor();

    float m_width = 10.0f;
    float m_height = 14.0f;
    CMultiLineStateData m_state;
    int m_storedTypeId;
    bool m_editorOpen = false;
    bool m_reloadDrawing = false;
    ValueTexts m_texts{ValueTexts::FontNames::NameWithSize};
    PanelHitInfo m_hit;
    std::unique_ptr<IMultiLineEditor> m_display;
    DeferredComponentRedraw m_redraw{this};
};
