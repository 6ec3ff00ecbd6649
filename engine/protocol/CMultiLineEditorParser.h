#pragma once
// The colouring object a code editor asks its owner for (IEmbeddedEditor::GetParser): it
// names the language the editor colours the text in and hears the colour pass's verdict.
// The colourers of DSP code and assembler text live with the editor, above the components;
// an object of its own language colours the lines itself (ColourLines).
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class CMultiLineEditorParser {
public:
    enum Language : int { kPlainText = -1, kAssembler = 0, kDspCode = 1, kOwnColouring = 2 };
    // Inclusive character columns of one line in a colour (a Windows RGB value, red in the
    // low byte).
    struct Run {
        int32_t first;
        int32_t last;
        uint32_t colour;
    };

    CMultiLineEditorParser() = default;
    CMultiLineEditorParser(const CMultiLineEditorParser&) = delete;
    CMultiLineEditorParser& operator=(const CMultiLineEditorParser&) = delete;
    virtual ~CMultiLineEditorParser() = default;

    virtual Language GetLanguage() = 0;
    // kOwnColouring: the runs of each line of the text; false when it could not colour.
    virtual bool ColourLines(const CString&, std::vector<std::vector<Run>>&) { return false; }
    // After each colour pass: the line where the colouring stopped, -1 when the text
    // parsed. Answers the line the editor marks as in error, -1 for none.
    virtual int OnColoured(int errorLine) = 0;
};
