/*
 * Has the component run a parse job that fills m_store, then copies the store's lines out, either
 * as they are or as the runs the code editor colours by.
 */
#include "ruby/component/CRubyParser.h"

#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/RubyJobs.h"

bool CRubyParser::Parse(const CString& text, std::vector<CLineFormatStore::Line>& lines)
{
    lines.clear();
    if (text.IsEmpty())
        return true;
    // The job writes through a pointer to m_store, which is read right after this call, so the job
    // has to be finished when PostRubyJob returns true.
    if (!m_owner->PostRubyJob(std::make_shared<CTimedEventRunRubyParseText>(m_owner, text, &m_store)))
        return false;
    const auto& parsed = m_store.GetLines();
    lines.insert(lines.end(), parsed.begin(), parsed.end());
    return true;
}

bool CRubyParser::ColourLines(const CString& text, std::vector<std::vector<Run>>& lines)
{
    std::vector<CLineFormatStore::Line> parsed;
    if (!Parse(text, parsed))
        return false;
    lines.assign(parsed.size(), {});
    for (size_t line = 0; line < parsed.size(); ++line)
        for (const CLineFormatStore::Section& section : parsed[line])
            lines[line].push_back({section.start, section.end, uint32_t(section.colour)});
    return true;
}

// The editor's own error line is ignored; the component's takes its place.
int CRubyParser::OnColoured(int) { return m_owner->GetErrorLine(); }
