/*
 * Turns the component's inputs into the request for an open or save dialog, read at the moment the
 * dialog is about to open. The filter text is parsed first, because the default extension may come
 * from the filters and the offered file name may in turn come from that extension. The finished
 * request travels as a callable that owns its data, so showing the dialog reads no inputs.
 */
#include "components/system/files/CInstFileDialog.h"

#include "engine/protocol/CConnectorIn.h"

#include <string>
#include <string_view>

namespace {

constexpr int16_t kFilterInput = 1, kOpenInput = 2, kTitleInput = 3, kFolderInput = 4, kNameInput = 5,
                  kExtensionInput = 6;

// The result is a view into the caller's text and must not outlive it. Text of nothing but white
// space gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The "|"-separated tokens of the filter text, trimmed; an empty one past the end.
class FilterTokens {
public:
    explicit FilterTokens(std::string_view text) : m_rest(text), m_more(!text.empty()) {}
    bool HasMore() const { return m_more; }
    std::string Next()
    {
        const size_t bar = m_rest.find('|');
        const std::string_view token = m_rest.substr(0, bar);
        // A bar at the very end adds no empty token: after "Audio" is taken from "Audio|" the rest
        // is empty and HasMore turns false.
        m_rest = bar == std::string_view::npos ? std::string_view() : m_rest.substr(bar + 1);
        m_more = !m_rest.empty();
        return std::string(Trimmed(token));
    }

private:
    std::string_view m_rest;
    bool m_more;
};

// ".wav" stands for "*.wav".
std::string Starred(std::string token)
{
    return token.starts_with('.') ? "*" + token : token;
}

} // namespace

std::vector<FileFilter> BuildFileFilters(const CString& filterText)
{
    std::vector<FileFilter> filters;
    FilterTokens tokens(std::string_view(filterText.GetString()));
    while (tokens.HasMore()) {
        const std::string token = Starred(tokens.Next());
        if (token.starts_with("*.")) { // a bare pattern describes itself
            filters.push_back({CString(token.c_str()), CString(token.c_str())});
            continue;
        }
        // With "Audio|wav|.mid", "Audio" takes "wav" as its pattern, which becomes "*.wav" below;
        // ".mid" was already starred to "*.mid" and forms a filter of its own.
        std::string pattern = tokens.HasMore() ? Starred(tokens.Next()) : std::string();
        if (pattern.empty())
            break; // a description without a pattern ends the filter
        if (!pattern.starts_with("*."))
            pattern = "*." + pattern;
        filters.push_back({CString(token.c_str()), CString(pattern.c_str())});
    }
    if (filters.empty())
        filters.push_back({CString("All files (*.*)"), CString("*.*")});
    return filters;
}

CString DefaultExtension(const std::vector<FileFilter>& filters, const CString& given)
{
    std::string extension = given.GetString();
    // The loop ends at the first filter that yields an extension. "*.*" is passed over, and
    // "*.wav;*.aif" gives "wav", the first pattern of the list.
    for (size_t k = 0; extension.empty() && k < filters.size(); ++k) {
        const std::string_view patterns(filters[k].patterns.GetString());
        if (!patterns.starts_with("*.") || patterns.starts_with("*.*"))
            continue;
        const std::string_view first = Trimmed(patterns.substr(0, patterns.find(';')));
        if (first.size() > 2)
            extension = first.substr(2);
    }
    // Removes leading bars, dots and wildcards, so a given "*.wav" or ".wav" also ends as "wav";
    // text made only of these characters gives an empty extension.
    const size_t start = extension.find_first_not_of("|.*?");
    return start == std::string::npos ? CString() : CString(extension.substr(start).c_str());
}

CInstPathDialog::Ask CInstFileDialog::MakeRequest()
{
    FileRequest request;
    request.filters = BuildFileFilters(ReadText(kFilterInput, ""));
    CConnectorIn* open = GetInputConnector(kOpenInput);
    request.save = open && open->GetLinkCount() > 0 && open->R2L_GetInt(NextTriggerId()) == 0;
    request.title = ReadText(kTitleInput, "Choose File");
    request.folder = ReadInitialFolder(kFolderInput);
    request.defaultExtension = DefaultExtension(request.filters, ReadText(kExtensionInput, ""));
    CConnectorIn* name = GetInputConnector(kNameInput);
    // Only an unlinked name input gets the made-up name; a linked one that gives empty text keeps
    // it, unlike the inputs read through ReadText.
    request.fileName = name && name->GetLinkCount() > 0 ? name->R2L_GetString(NextTriggerId())
                                                         : "filename." + request.defaultExtension;
    return [request = std::move(request)](DialogHandler& handler) { return handler.ChooseFile(request); };
}
