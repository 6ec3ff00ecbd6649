/*
 * Lists the folder entries whose names match a wildcard pattern and keeps that list until the next
 * search. A trigger on input 1 reads the pattern and replaces the list before it fires the
 * outputs, so receivers that read back while being fired get the new names.
 */
#include "components/system/files/CInstFindFiles.h"

#include "components/shared/samples/WaveData.h"
#include "components/system/files/WildcardMatch.h"
#include "engine/protocol/CConnectorIn.h"

#include <dirent.h>
#include <memory>

namespace {

// The longest pattern searched; longer ones name no entry.
constexpr size_t kMaxPatternLength = 259;

// Lets a unique_ptr close the folder on every way out of the search; it is not called for a null
// handle.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

std::vector<CString> FindMatchingNames(const std::string& pattern)
{
    std::vector<CString> names;
    if (pattern.empty() || pattern.size() > kMaxPatternLength)
        return names;
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
    const std::string_view namePattern =
        slash == std::string::npos ? std::string_view(pattern) : std::string_view(pattern).substr(slash + 1);
    // A pattern that ends in a slash has no name part, so the folder is not even opened.
    if (namePattern.empty())
        return names;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get()))
        if (WildcardMatch(namePattern, entry->d_name))
            names.emplace_back(entry->d_name);
    return names;
}

CInstFindFiles::CInstFindFiles(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

void CInstFindFiles::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 1)
        return;
    CConnectorIn* patternInput = GetInputConnector(0);
    const CString pattern = patternInput ? patternInput->R2L_GetString(NextTriggerId()) : CString();
    m_names = FindMatchingNames(pattern.GetString());
    for (int16_t output : {0, 1, 2})
        FireOutput(*this, output, NextTriggerId());
}

CString CInstFindFiles::R2L_GetString(CallId, int16_t output)
{
    CString text;
    if (output == 0)
        for (const CString& name : m_names)
            text += name + "\r\n";
    return text;
}

int CInstFindFiles::R2L_GetInt(CallId, int16_t)
{
    return int(m_names.size());
}

// The list stays owned by the component, and the next search replaces its contents.
std::vector<CString>* CInstFindFiles::R2L_GetStringArray(CallId, int16_t)
{
    return &m_names;
}
