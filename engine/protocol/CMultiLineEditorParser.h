#pragma once
// The colouring object a code editor asks its owner for (IEmbeddedEditor::GetParser): it
// names the language the editor colours the text in and hears the colour pass's verdict.
// The colourers themselves live with the editor, above the components.
class CMultiLineEditorParser {
public:
    enum Language : int { kPlainText = -1, kAssembler = 0, kDspCode = 1 };

    CMultiLineEditorParser() = default;
    CMultiLineEditorParser(const CMultiLineEditorParser&) = delete;
    CMultiLineEditorParser& operator=(const CMultiLineEditorParser&) = delete;
    virtual ~CMultiLineEditorParser() = default;

    virtual Language GetLanguage() = 0;
    // After each colour pass: the line where the colouring stopped, -1 when the text
    // parsed. Answers the line the editor marks as in error, -1 for none.
    virtual int OnColoured(int errorLine) = 0;
};
