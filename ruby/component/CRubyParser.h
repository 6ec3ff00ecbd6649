#pragma once
// The syntax colouring of a Ruby component's code: the component's parse method fills
// line format records, one line of coloured sections per line of the text. It runs also
// while the component is off.
#include "platform/mfc/CString.h"
#include "ruby/component/CLineFormatStore.h"

#include <vector>

class CInstRubyEdit;

class CRubyParser {
public:
    explicit CRubyParser(CInstRubyEdit* owner) : m_owner(owner) {}
    CRubyParser(const CRubyParser&) = delete;
    CRubyParser& operator=(const CRubyParser&) = delete;

    // `lines` is emptied, then receives the lines the parse method made; an empty text
    // gives none. False when the job did not run.
    bool Parse(const CString& text, std::vector<CLineFormatStore::Line>& lines);

private:
    CInstRubyEdit* m_owner;
    CLineFormatStore m_store;
};
