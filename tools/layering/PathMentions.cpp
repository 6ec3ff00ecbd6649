/*
 * Lists the mentions of missing tree files found in source comments. CheckPathMentions takes the
 * sorted top-level folders, which serve both as the places to search and as the first segments the
 * pattern accepts. Each source file below them goes through CommentText, which blanks what is not
 * comment but keeps the line breaks, and MentionChecker then matches line by line and looks each
 * path up on disk. Faults gather in the one checker and are handed over at the end, ordered by
 * folder, file and line.
 */
#include "tools/layering/PathMentions.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool IsSourceFile(const fs::path& path)
{
    // The match is exact and case-sensitive, and extension() includes the dot.
    static const std::set<std::string> kExtensions = {".cpp", ".h", ".hpp", ".c", ".S"};
    return kExtensions.count(path.extension().string()) != 0;
}

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
    // text and so yields no mention.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWordChar(char c)
{
    // The cast matters for bytes above 127, as in UTF-8 text: isalnum is undefined for a negative
    // char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with everything but its comments blanked; line breaks stay where they were,
// so that a match's line is the line of the source.
class CommentText {
public:
    // Keeps only a reference to the source, which must outlive this object; the output starts as
    // blanks of the same length.
    explicit CommentText(const std::string& source) : m_in(source), m_out(source.size(), ' ')
    {
        // Line breaks are copied first, so those inside strings and code survive although the scan
        // never copies such text.
        for (size_t i = 0; i < m_in.size(); ++i)
            if (m_in[i] == '\n')
                m_out[i] = '\n';
        while (m_at < m_in.size())
            Step();
    }

    const std::string& Text() const { return m_out; }

private:
    // Past the end it answers a null character, so looking ahead needs no bounds test.
    char At(size_t i) const { return i < m_in.size() ? m_in[i] : '\0'; }

    // Consumes one comment, one literal or one plain character, and moves m_at forward each time,
    // so the scan ends. Literals are recognised so that a "//" inside a string, as in a web
    // address, does not open a comment.
    void Step()
    {
        const char c = m_in[m_at];
        if (c == '/' && At(m_at + 1) == '/')
            KeepUntil("\n", 2);
        else if (c == '/' && At(m_at + 1) == '*')
            KeepUntil("*/", 2);
        else if (c == '"' && m_at > 0 && m_in[m_at - 1] == 'R')
            SkipRawString();
        else if (c == '"')
            SkipQuoted('"');
        else if (c == '\'' && !IsDigitSeparator())
            SkipQuoted('\'');
        else
            ++m_at;
    }

    // 1'000: a quote between a digit and a word character that no second quote closes at
    // once.
    bool IsDigitSeparator() const
    {
        const char before = m_at > 0 ? m_in[m_at - 1] : '\0';
        return std::isdigit(static_cast<unsigned char>(before)) && IsWordChar(At(m_at + 1)) &&
               At(m_at + 2) != '\'';
    }

    // Copies what lies between opener and end mark, neither included, and goes on behind the end
    // mark. A comment that is never closed runs to the end of the text.
    void KeepUntil(const char* end, size_t opener)
    {
        const size_t close = m_in.find(end, m_at + opener);
        const size_t stop = close == std::string::npos ? m_in.size() : close;
        for (size_t i = m_at + opener; i < stop; ++i)
            m_out[i] = m_in[i];
        m_at = close == std::string::npos ? m_in.size() : close + std::char_traits<char>::length(end);
    }

    void SkipQuoted(char quote)
    {
        // A backslash skips the character after it, so \" does not close the literal. A line break
        // does end it, so a stray quote blanks no more than the rest of its line.
        for (++m_at; m_at < m_in.size() && m_in[m_at] != quote && m_in[m_at] != '\n'; ++m_at)
            if (m_in[m_at] == '\\')
                ++m_at;
        ++m_at;
    }

    void SkipRawString()
    {
        const size_t open = m_in.find('(', m_at);
        if (open == std::string::npos) {
            m_at = m_in.size();
            return;
        }
        // The closing mark repeats the delimiter: R"x(a)x" ends at )x", so quotes and plain
        // brackets inside do not end it.
        const std::string end = ")" + m_in.substr(m_at + 1, open - m_at - 1) + "\"";
        const size_t close = m_in.find(end, open);
        m_at = close == std::string::npos ? m_in.size() : close + end.size();
    }

    const std::string& m_in;
    std::string m_out;
    size_t m_at = 0;
};

std::vector<std::string> TopFolders(const fs::path& root, const std::vector<std::string>& generated)
{
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.starts_with('.') &&
            std::find(generated.begin(), generated.end(), name) == generated.end())
            folders.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Group 2 is the whole path. The leading group refuses a path that continues a longer one: in
// "../engine/a.h" the slash before "engine" rules it out. The lookahead refuses a partial
// extension, so "engine/a.hpp" is not taken as "engine/a.h", while a full stop after the path is
// allowed.
std::regex MentionPattern(const std::vector<std::string>& topFolders)
{
    std::string alternatives;
    for (const std::string& folder : topFolders)
        alternatives += (alternatives.empty() ? "" : "|") + folder;
    return std::regex("(^|[^A-Za-z0-9_./-])((" + alternatives +
                      ")/[A-Za-z0-9_./-]*\\.(h|cpp|S))(?![A-Za-z0-9_])");
}

class MentionChecker {
public:
    MentionChecker(const fs::path& root, const std::vector<std::string>& topFolders)
        : m_root(root), m_pattern(MentionPattern(topFolders))
    {
    }

    void CheckFile(const std::string& file)
    {
        // The temporary source and CommentText live until this statement ends, and the stream
        // holds its own copy of the text.
        std::istringstream comments(CommentText(ReadText(m_root / file)).Text());
        int line = 0;
        for (std::string text; std::getline(comments, text);) {
            ++line;
            // A mention needs a slash, so blanked lines skip the costlier regex.
            if (text.find('/') == std::string::npos)
                continue;
            for (std::sregex_iterator it(text.begin(), text.end(), m_pattern), end; it != end; ++it) {
                const std::string path = (*it)[2].str();
                if (!fs::is_regular_file(m_root / path))
                    m_faults.push_back({file, line, "a comment names " + path +
                                                        ", which is not in the tree"});
            }
        }
    }

    // Moves the list out, so it is called once, after the last CheckFile.
    std::vector<LayeringFault> Faults() { return std::move(m_faults); }

private:
    fs::path m_root;
    std::regex m_pattern;
    std::vector<LayeringFault> m_faults;
};

} // namespace

std::vector<LayeringFault> CheckPathMentions(const fs::path& root,
                                             const std::vector<std::string>& generatedFolders)
{
    const std::vector<std::string> topFolders = TopFolders(root, generatedFolders);
    MentionChecker checker(root, topFolders);
    for (const std::string& folder : topFolders) {
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(root / folder);
             it != fs::recursive_directory_iterator(); ++it) {
            // Hidden folders and nested build trees, known by their CMakeCache.txt, are not
            // entered. This test does not see the top-level folders themselves; those are filtered
            // by TopFolders.
            if (it->is_directory() && (it->path().filename().string().starts_with('.') ||
                                       fs::exists(it->path() / "CMakeCache.txt")))
                it.disable_recursion_pending();
            else if (it->is_regular_file() && IsSourceFile(it->path()))
                files.push_back(it->path().lexically_relative(root).generic_string());
        }
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            checker.CheckFile(file);
    }
    return checker.Faults();
}

const std::vector<std::string>& ProjectGeneratedFolders()
{
    static const std::vector<std::string> folders = {"build", "out"};
    return folders;
}
