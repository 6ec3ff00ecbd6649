#pragma once
// The syntax colouring of a Ruby component's code: the component's parse method fills
// line format records, one line of coloured sections per line of the text. It runs also
// while the component is off.
#include "engine/protocol/CMultiLineEditorParser.h"
#include "platform/mfc/CString.h"
#include "ruby/component/CLineFormatStore.h"

#include <vector>

class CInstRubyEdit;

class CRubyParser final : public CMultiLineEditorParser {
public:
    explicit CRubyParser(CInstRubyEdit* owner) : m_owner(owner) {}

    // `lines` is emptied, then receives the lines the parse method made; an empty text
    // gives none. False when the job did not run.
    bool Parse(const CString& text, std::vector<CLineFormatStore::Line>& lines);

    // As the code editor's colouring object: the parse's sections as each line's runs; the
    // editor marks the line of the component's error.
    Language GetLanguage() override { return kOwnColouring; }
    bool ColourLines(const CString& text, std::vector<std::vector<Run>>& lines) override;
    int OnColoured(int errorLine) override;

private:
    CInstRubyEdit* m_owner;
    CLineFormatStore m_store;
};
