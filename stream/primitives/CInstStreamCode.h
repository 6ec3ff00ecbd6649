#pragma once
// CInstStreamCode: the code component, in which the user writes audio code: assembler
// text (type 22) or DSP code (type 154, translated into assembler text first). Every
// instance assembles its own text into its own image; the text's declarations decide the
// component's connectors: declared inputs are inputs 0, 1, ..., declared outputs follow
// the fixed String output 0, which answers the compiled code as text.
//
// Compiling keeps what sounds: a text that does not translate or assemble leaves the
// previous image and connectors in place and marks the error on the line where the
// translator or assembler stopped; without a previous image the component is silent
// (its outputs read slots that no code writes) and keeps its connectors as they are. A stored image
// is run only when the schematic carries no text for it (an exported schematic); whether
// its code carries nothing from one sample to the next is then read from its machine code.
//
// Connectors that a declaration change leaves over move to spare lists while unlinked
// and are reused by the next connector added; linked ones stay until unlinked.
//
// Threads: compiling, editing and loading run on the UI thread; compiling takes the
// engine lock.
#include "stream/primitives/CInputVarFeed.h"
#include "stream/base/CInstStreamBase.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/IEmbeddedEditor.h"
#include "engine/protocol/IMultiLineEditor.h"
#include "engine/protocol/PanelHitInfo.h"
#include "stream/primitives/CCodeParser.h"

#include <memory>
#include <vector>

class CInstStreamCode : public CInstStreamBase, public IEmbeddedEditor {
public:
    static constexpr int kAsmTypeId = 22;
    static constexpr int kDspTypeId = 154;
    enum Kind : int { kAsmKind = 0, kDspKind = 1 };
    // The line old texts get in front, read as the compatibility switch.
    static constexpr const char* kCompatibilityLine =
        "# COMPATIBILITY_3_0_8 // remove this line and check for errors\r\n";

    CInstStreamCode(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamCode() override;

    int GetKind() const { return m_kind; }
    const CString& GetCodeText() const { return m_codeText; }
    const CMultiLineStateData& GetEditState() const { return m_state; }
    // The line carrying the error mark, -1 for none.
    int GetErrorLine() const { return m_errorLine; }
    bool HasStoredImage() const { return m_storedImageLoaded; }
    const std::vector<CConnectorIn*>& GetSpareInputs() const { return m_spareInputs; }
    const std::vector<CConnectorOut*>& GetSpareOutputs() const { return m_spareOutputs; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

    // An undoable code change gives the component a stored editor state: the text and
    // markers are taken, the code text rebuilt and, with an engine, compiled at once and
    // the String output triggered.
    void ApplyEditState(const CMultiLineStateData& state);

    // ---- The component ------------------------------------------------------------------
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    void SetSize(float w, float h) override;
    bool IsResizable() override { return true; }
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    // The body in the kind's colour, outlined while the error mark is set, the code area
    // with the text and scroll arrows, the caption.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    // The code area answers item 1; a press there opens the editing window.
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void SchematicMouseEvent(CMouseEvent* event) override;
    // Opens the editing window over the code area; the caret goes to the point (grid units
    // of the module) when both its coordinates are positive.
    void OpenEditor(const Gdiplus::PointF& point);
    bool IsEditorOpen() const { return m_editorOpen; }
    // Back after a removal (an undone delete): an editing window open at the removal
    // closed without an end.
    void OnReinsert() override;
    // Output k >= 1 declared with a generic stream type.
    bool IsOutputType39(int16_t output) const;

    // ---- Stream compilation -------------------------------------------------------------
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    // 0 for the String output and outside the outputs; a silent slot for an output that
    // no declaration covers.
    int R2L_GetOffset(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    void R2L_SetInOutType(CallId id, int type, int16_t output) override;
    bool IsOutName(const CString& name) override;
    bool IsInName(const CString& name) override;

    // ---- The embedded editor ------------------------------------------------------------
    CMultiLineEditorParser* GetParser() override { return &m_parser; }
    CMultiLineStateData* GetEditedState() override { return &m_state; }
    bool ApplyCodeState(const CMultiLineStateData& state) override
    {
        ApplyEditState(state);
        return true;
    }
    float GetFontHeight() override;
    void OnTextChanged() override;
    // The colour pass's verdict (the line where the colouring stopped, -1 when the text
    // parsed): the pass sets the error mark and clears only the mark it set, so a compile's
    // mark stays until a compile succeeds. Answers the line the editor marks, -1 for none.
    int OnColourPass(int errorLine);
    void OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after) override;

    // The text upgrades of old schematics (before version 154), applied in LoadBin. The
    // stage rename answers whether it replaced anything.
    static bool UpgradeStageNumbering(CString& text, int kind);
    static void UpgradeText(CString& text, int kind, int16_t fileVersion, bool* renamed);

private:
    void RebuildCodeText();
    // Translate (DSP kind) and assemble under the engine lock; see the class comment.
    void CompileText();
    std::unique_ptr<CCodeImage> AssembleText(int* errorPosition, bool* positionInEditorText);
    void MarkError(int position, bool inEditorText);
    void ClearErrorMark();
    void MatchConnectors(bool keepSurplus);
    bool MatchOutputs(bool keepSurplus);
    bool MatchInputs(bool keepSurplus);
    void BindValueInputs();
    void UpdateBoundVariables(CallId id, int input);
    void AdoptStreamType(CallId id, int type);
    // The input passes its current type upstream with a fresh call id.
    void AnnounceInputType(int input);
    bool IsDeclaredPolyOrMonoInput(int input) const;
    void TriggerStringOutput();
    CCodeImage::ConnectorDecl DeclaredInput(int index) const;
    CCodeImage::ConnectorDecl DeclaredOutput(int index) const;
    int DeclaredInputCount() const;
    int DeclaredOutputCount() const;
    void GrowHeightToConnectors();
    bool IsExporting();
    void LoadCurrentForm(CArchive& ar, int16_t fileVersion);
    void LoadOldForm(CArchive& ar, int16_t fileVersion);
    void CreateLoadedConnectors(int inputs, int outputs);

    // The windowless editor painting the code area, made on the first paint.
    IMultiLineEditor* DisplayEditor();

    CString m_codeText;
    CCodeParser m_parser{*this};
    std::unique_ptr<IMultiLineEditor> m_display;
    bool m_displayStale = true;
    bool m_editorOpen = false;
    bool m_compileError = false; // the mark the last compile set
    bool m_colourError = false;  // the mark the last colour pass set
    PanelHitInfo m_hit;
    bool m_translationOk = true;
    int m_translationError = -1;
    // Whether the code carries nothing from one sample to the next: the translator's
    // answer for the text, or the stored image's own for an image run in place of the
    // text (assembler text written by a user: never).
    bool m_carriesNothing = false;
    bool m_foreignImageOnly = false; // loaded with no text and an image for the other processor
    int m_kind;
    CMultiLineStateData m_state;
    bool m_storedImageLoaded = false;
    float m_width = 20.0f;
    float m_height = 18.0f;
    std::vector<CConnectorIn*> m_spareInputs;
    std::vector<CConnectorOut*> m_spareOutputs;
    std::vector<std::unique_ptr<CInputVarFeed>> m_feeds;
    int m_adoptedType;
    int m_errorLine = -1;
    std::vector<int> m_outOffsets;
    CallId m_offsetsId = CallId(-1);
    CallId m_typeAdoptionId = CallId(-1);
};
