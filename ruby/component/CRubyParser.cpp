#include "ruby/component/CRubyParser.h"

#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/RubyJobs.h"

bool CRubyParser::Parse(const CString& text, std::vector<CLineFormatStore::Line>& lines)
{
    lines.clear();
    if (text.IsEmpty())
        return true;
    if (!m_owner->PostRubyJob(std::make_shared<CTimedEventRunRubyParseText>(m_owner, text, &m_store)))
        return false;
    const auto& parsed = m_store.GetLines();
    lines.insert(lines.end(), parsed.begin(), parsed.end());
    return true;
}
