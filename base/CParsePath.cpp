#include "base/CParsePath.h"

#include <string>
#include <string_view>

namespace {

constexpr size_t kMaxPathText = 259;  // MAX_PATH less its terminating zero
constexpr size_t kMaxPartText = 255;  // each part's buffer less its terminating zero

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Backslashed(std::string text)
{
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// The offset of the first space outside double quotes, or npos.
size_t ArgumentsStart(std::string_view text)
{
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ' ' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

std::string_view TrimmedLeft(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view Trimmed(std::string_view text)
{
    text = TrimmedLeft(text);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

CParsePath::CParsePath(const CString& text, bool asFolder, bool withArguments)
{
    SetPath(text, asFolder, withArguments);
}

void CParsePath::ClearParts()
{
    m_drive = m_folder = m_fileName = m_extension = CString();
    m_relative = false;
}

void CParsePath::SetPath(const CString& text, bool asFolder, bool withArguments)
{
    ClearParts();
    m_arguments = CString();
    m_argumentList.clear();
    m_source = text;

    std::string buffer(text.GetString(), size_t(text.GetLength()));
    if (withArguments) {
        const size_t space = ArgumentsStart(buffer);
        if (space != std::string::npos) {
            m_arguments = CString(buffer.substr(space + 1).c_str());
            buffer.resize(space);
        }
    }
    if (buffer.size() >= 2 && buffer.front() == '"' && buffer.back() == '"')
        buffer = buffer.substr(1, buffer.size() - 2);
    if (buffer.empty() || buffer.size() > kMaxPathText)
        return;

    const size_t driveLength = buffer.size() >= 2 && buffer[1] == ':' ? 2 : 0;
    size_t lastSeparator = std::string::npos;
    for (size_t i = driveLength; i < buffer.size(); ++i)
        if (IsSeparator(buffer[i]))
            lastSeparator = i;
    const size_t folderEnd = lastSeparator == std::string::npos ? driveLength : lastSeparator + 1;
    std::string folder = buffer.substr(driveLength, folderEnd - driveLength);
    const std::string last = buffer.substr(folderEnd);
    const size_t dot = last.rfind('.');
    const std::string name = dot == std::string::npos ? last : last.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : last.substr(dot);
    if (folder.size() > kMaxPartText || name.size() > kMaxPartText || extension.size() > kMaxPartText)
        return;

    std::string fileName = name;
    if (asFolder) {
        if (!folder.empty() && !IsSeparator(folder.back()) && !last.empty())
            folder += '\\';
        folder += last;
        if (folder.empty() || !IsSeparator(folder.back()))
            folder += '\\';
        fileName.clear();
    }
    m_drive = CString(buffer.substr(0, driveLength).c_str());
    m_folder = CString(Backslashed(folder).c_str());
    m_fileName = CString(fileName.c_str());
    m_relative = !folder.empty() && !IsSeparator(folder.front());
    if (!fileName.empty()) {
        std::string bare;
        for (char c : extension)
            if (c != '.')
                bare += c;
        m_extension = CString(bare.c_str());
    }
}

CString CParsePath::GetPath(bool unchanged) const
{
    return unchanged ? m_source : m_drive + m_folder + GetFileName();
}

CString CParsePath::GetFileName() const
{
    return m_extension.IsEmpty() ? m_fileName : m_fileName + "." + m_extension;
}

CString CParsePath::GetAbsolutePath(const CString& baseFolder) const
{
    if (!m_relative || baseFolder.IsEmpty())
        return CString();
    CString joined = baseFolder;
    if (!IsSeparator(joined[joined.GetLength() - 1]))
        joined += "\\";
    return CanonicalizePath(joined + GetPath(false));
}

void CParsePath::ParseArguments()
{
    std::string text(Trimmed(std::string_view(m_arguments.GetString(), size_t(m_arguments.GetLength()))));
    text += ' ';
    std::string name, value;
    char switchChar = '/';
    const auto add = [&](const std::string& rawName, const std::string& rawValue) {
        CArgument argument;
        std::string bare;
        for (char c : rawName)
            if (c != '/' && c != '-' && c != ' ')
                bare += c;
        if (rawName.find('-') != std::string::npos)
            switchChar = '-';
        else if (rawName.find('/') != std::string::npos)
            switchChar = '/';
        argument.m_switch = switchChar;
        argument.m_name = CString(bare.c_str());
        argument.m_value = CString(rawValue.c_str());
        m_argumentList.push_back(argument);
    };
    std::string_view rest = text;
    for (size_t p; (p = rest.find_first_of(" \"")) != std::string_view::npos;) {
        if (rest[p] == '"') {
            const size_t close = rest.find('"', p + 1);
            if (close == std::string_view::npos)
                break;
            value = std::string(rest.substr(p + 1, close - p - 1));
            p = close;
        } else {
            const std::string token(rest.substr(0, p));
            if (!token.empty() && (token[0] == '/' || token[0] == '-')) {
                if (!name.empty())
                    add(name, std::string());
                name = token;
            } else {
                value = token;
            }
        }
        if (!value.empty()) {
            add(name, value);
            name.clear();
            value.clear();
        }
        rest = TrimmedLeft(rest.substr(p + 1));
    }
    if (!name.empty())
        add(name, std::string());
}

CString CParsePath::GetArgument(int index, bool name)
{
    if (m_argumentList.empty() && !m_arguments.IsEmpty())
        ParseArguments();
    if (index < 0 || size_t(index) >= m_argumentList.size())
        return CString();
    const CArgument& argument = m_argumentList[size_t(index)];
    return name ? argument.m_name : argument.m_value;
}

CString CanonicalizePath(const CString& path)
{
    const std::string text(path.GetString(), size_t(path.GetLength()));
    const size_t driveLength = text.size() >= 2 && text[1] == ':' ? 2 : 0;
    const bool rooted = text.size() > driveLength && IsSeparator(text[driveLength]);
    const bool trailing = !text.empty() && IsSeparator(text.back()) && text.size() > driveLength + 1;
    std::vector<std::string> parts;
    std::string part;
    const auto close = [&] {
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part); // nothing to climb out of in a relative text
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (size_t i = driveLength; i < text.size(); ++i) {
        if (IsSeparator(text[i]))
            close();
        else
            part += text[i];
    }
    close();
    std::string out = text.substr(0, driveLength) + (rooted ? "\\" : "");
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "\\" : "") + parts[i];
    if (trailing && !parts.empty())
        out += '\\';
    return CString(out.c_str());
}
