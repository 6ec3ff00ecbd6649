#include "platform/win/RegistryTree.h"

#include "platform/win/Crt.h"

#include <algorithm>

namespace {

char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Fold(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
    return folded;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

// The prefix that every subkey of a key starts with, in folded form.
std::string SubkeyPrefix(std::string_view path)
{
    std::string prefix = Fold(path);
    if (!prefix.empty())
        prefix += '\\';
    return prefix;
}

// Printable ASCII stays readable; quotes, '%', control bytes and bytes above 0x7E become
// %XX, so a field never holds a line break or its own delimiter.
void AppendQuoted(std::string& out, std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u <= 0x7E && c != '"' && c != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    out += '"';
}

// Reads the fields of one settings line; any deviation fails the whole line.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    bool Expect(char c)
    {
        if (m_pos >= m_line.size() || m_line[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    bool Quoted(std::string& out)
    {
        if (!Expect('"'))
            return false;
        out.clear();
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos++];
            if (c == '"')
                return true;
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u > 0x7E)
                return false;
            if (c != '%') {
                out += c;
                continue;
            }
            if (m_pos + 2 > m_line.size())
                return false;
            const int high = crt::HexDigitValue(m_line[m_pos]);
            const int low = crt::HexDigitValue(m_line[m_pos + 1]);
            if (high < 0 || low < 0)
                return false;
            out += char(high * 16 + low);
            m_pos += 2;
        }
        return false; // no closing quote: a cut line
    }

    bool Number(DWORD& out)
    {
        uint64_t value = 0;
        size_t digits = 0;
        while (m_pos < m_line.size() && m_line[m_pos] >= '0' && m_line[m_pos] <= '9') {
            value = value * 10 + uint64_t(m_line[m_pos++] - '0');
            if (++digits > 10)
                return false;
        }
        if (digits == 0 || value > 0xFFFFFFFFu)
            return false;
        out = DWORD(value);
        return true;
    }

    bool AtEnd() const { return m_pos == m_line.size(); }

private:
    std::string_view m_line;
    size_t m_pos = 0;
};

} // namespace

std::string RegistryTree::NormalizePath(std::string_view path)
{
    std::string normal;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            if (!normal.empty())
                normal += '\\';
            normal.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return normal;
}

std::string RegistryTree::JoinPath(std::string_view base, std::string_view sub)
{
    std::string joined(base);
    joined += '\\';
    joined.append(sub);
    return NormalizePath(joined);
}

const RegistryTree::Key* RegistryTree::Find(std::string_view path) const
{
    const auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

RegistryTree::Key* RegistryTree::Find(std::string_view path)
{
    const auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

bool RegistryTree::HasKey(std::string_view path) const { return Find(path) != nullptr; }

bool RegistryTree::CreateKey(std::string_view path)
{
    bool created = false;
    std::string folded;
    std::string shown;
    for (std::string_view rest = path; !rest.empty();) {
        const size_t cut = std::min(rest.find('\\'), rest.size());
        const std::string_view name = rest.substr(0, cut);
        rest.remove_prefix(std::min(cut + 1, rest.size()));
        if (!folded.empty()) {
            folded += '\\';
            shown += '\\';
        }
        folded += Fold(name);
        shown += name;
        auto [it, inserted] = m_keys.try_emplace(folded, Key{shown, {}});
        created |= inserted;
        shown = it->second.path; // later names hang below the existing spelling
    }
    return created;
}

bool RegistryTree::HasSubkeys(std::string_view path) const
{
    const std::string prefix = SubkeyPrefix(path);
    auto it = m_keys.lower_bound(prefix);
    if (it != m_keys.end() && it->first.empty())
        ++it; // the root is no subkey of itself
    return it != m_keys.end() && it->first.starts_with(prefix);
}

bool RegistryTree::DeleteKey(std::string_view path)
{
    if (path.empty() || HasSubkeys(path))
        return false;
    return m_keys.erase(Fold(path)) > 0;
}

std::vector<std::string> RegistryTree::SubkeyNames(std::string_view path) const
{
    const std::string prefix = SubkeyPrefix(path);
    std::vector<std::string> names;
    for (auto it = m_keys.lower_bound(prefix);
         it != m_keys.end() && it->first.starts_with(prefix); ++it) {
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        if (rest.empty() || rest.find('\\') != std::string_view::npos)
            continue;
        // Folding keeps lengths, so the shown name sits at the same offset.
        names.push_back(it->second.path.substr(prefix.size()));
    }
    return names;
}

const RegistryValue* RegistryTree::FindValue(std::string_view path, std::string_view name) const
{
    const Key* key = Find(path);
    if (!key)
        return nullptr;
    for (const RegistryValue& value : key->values)
        if (EqualNoCase(value.name, name))
            return &value;
    return nullptr;
}

bool RegistryTree::SetValue(std::string_view path, std::string_view name, DWORD type,
                            std::vector<BYTE> data)
{
    Key* key = Find(path);
    if (!key)
        return false;
    for (RegistryValue& value : key->values) {
        if (!EqualNoCase(value.name, name))
            continue;
        if (value.type == type && value.data == data)
            return false;
        value.type = type;
        value.data = std::move(data);
        return true;
    }
    key->values.push_back(RegistryValue{std::string(name), type, std::move(data)});
    return true;
}

bool RegistryTree::DeleteValue(std::string_view path, std::string_view name)
{
    Key* key = Find(path);
    if (!key)
        return false;
    return std::erase_if(key->values, [&](const RegistryValue& value) {
               return EqualNoCase(value.name, name);
           }) > 0;
}

std::string RegistryTree::ToText() const
{
    std::string text = "# Corvane settings: K \"key\" | V \"key\" \"value\" type \"data\"\n";
    for (const auto& [folded, key] : m_keys) {
        if (!folded.empty()) {
            text += "K ";
            AppendQuoted(text, key.path);
            text += '\n';
        }
        for (const RegistryValue& value : key.values) {
            text += "V ";
            AppendQuoted(text, key.path);
            text += ' ';
            AppendQuoted(text, value.name);
            text += ' ';
            text += std::to_string(value.type);
            text += ' ';
            AppendQuoted(text, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                                value.data.size()));
            text += '\n';
        }
    }
    return text;
}

RegistryTree RegistryTree::FromText(std::string_view text)
{
    RegistryTree tree;
    while (!text.empty()) {
        const size_t cut = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, cut);
        text.remove_prefix(std::min(cut + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        LineReader reader(line);
        std::string path;
        if (reader.Expect('K')) {
            if (reader.Expect(' ') && reader.Quoted(path) && reader.AtEnd())
                tree.CreateKey(NormalizePath(path));
            continue;
        }
        std::string name;
        std::string data;
        DWORD type = 0;
        if (reader.Expect('V') && reader.Expect(' ') && reader.Quoted(path) &&
            reader.Expect(' ') && reader.Quoted(name) && reader.Expect(' ') &&
            reader.Number(type) && reader.Expect(' ') && reader.Quoted(data) && reader.AtEnd()) {
            const std::string key = NormalizePath(path);
            tree.CreateKey(key);
            tree.SetValue(key, name, type, std::vector<BYTE>(data.begin(), data.end()));
        }
    }
    return tree;
}
