#include "codegen/dsp/DspSampleCarry.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The declaration keywords whose items a connector or the host writes before the code.
constexpr std::array<std::string_view, 11> kInputKeywords{
    "streamin",    "polyin",       "monoin",       "streamdoublein", "polydoublein", "monodoublein",
    "streamboolin", "polyboolin", "polyintin",    "memin",          "floatarrayin"};

bool IsInputKeyword(std::string_view keyword)
{
    return std::find(kInputKeywords.begin(), kInputKeywords.end(), keyword) != kInputKeywords.end();
}

} // namespace

void DspSampleCarry::Clear()
{
    m_names.clear();
    m_carries = false;
}

void DspSampleCarry::Declare(std::string_view keyword, std::string_view name, std::string_view initialiser)
{
    // The first declaration of a name is the one the code reaches.
    Use use;
    use.input = IsInputKeyword(keyword);
    std::string lower(initialiser);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    use.sameLanes = lower.find('{') == std::string::npos && lower.find("rand") == std::string::npos;
    m_names.emplace(std::string(name), use);
}

void DspSampleCarry::Read(std::string_view name, bool constant)
{
    if (constant)
        return;
    const auto found = m_names.find(std::string(name));
    // A name no declaration gave is nothing known to be the sample's own.
    if (found == m_names.end())
        m_carries = true;
    else if (!found->second.input && !found->second.written)
        found->second.readUnwritten = true;
}

void DspSampleCarry::Write(std::string_view name, bool compound)
{
    if (compound)
        Read(name, false);
    const auto found = m_names.find(std::string(name));
    // An input's slot is its source's (an unlinked input's is shared): what is written
    // there may reach code that reads it before this code runs.
    if (found == m_names.end() || found->second.input)
        m_carries = true;
    else
        found->second.written = true;
}

bool DspSampleCarry::CarriesNothing() const
{
    if (m_carries)
        return false;
    // Read before written and written later: the read finds the sample before's value;
    // never written but other in each lane: each lane would find another sample's value.
    return std::none_of(m_names.begin(), m_names.end(), [](const auto& entry) {
        const Use& use = entry.second;
        return use.readUnwritten && (use.written || !use.sameLanes);
    });
}
