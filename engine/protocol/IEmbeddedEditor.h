#pragma once
// A component whose text is edited in an embedded code editor. The editor holds a plain
// pointer to it and calls it on the UI thread; it has no engine and no registration.
class CMultiLineEditorParser;
class CMultiLineStateData;

class IEmbeddedEditor {
public:
    IEmbeddedEditor() = default;
    IEmbeddedEditor(const IEmbeddedEditor&) = delete;
    IEmbeddedEditor& operator=(const IEmbeddedEditor&) = delete;
    virtual ~IEmbeddedEditor() = default;

    // The syntax-colouring parser (not owned); null for plain text.
    virtual CMultiLineEditorParser* GetParser() { return nullptr; }
    // The state record the editing window opens with and writes before each OnTextChanged;
    // null when the component keeps none.
    virtual CMultiLineStateData* GetEditedState() { return nullptr; }
    // An undoable code change (or its undo) gives the component this state; false when the
    // component takes its states as its plain data instead (SetData).
    virtual bool ApplyCodeState(const CMultiLineStateData&) { return false; }
    // The editor draws its text with this height + 0.5.
    virtual float GetFontHeight() = 0;
    // After every edit in the editor.
    virtual void OnTextChanged() = 0;
    // When editing ends, with the states at its start and at its end.
    virtual void OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after) = 0;
};
