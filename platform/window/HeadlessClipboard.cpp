/*
 * Keeps one selection in two stores: the text as the server's UTF-8, and the other formats as raw
 * bytes under their names. Own and GiveToOther each replace the whole content, and Read and Offers
 * answer from what the last of them left, whichever side owns it.
 */
#include "platform/window/HeadlessClipboard.h"

#include "platform/window/ClipboardText.h"

bool HeadlessClipboard::Own(std::map<UINT, ClipboardFormat> formats)
{
    // The old content goes first, so a format missing from the new map is no longer offered.
    m_ours = true;
    m_text.reset();
    m_named.clear();
    for (auto& [format, item] : formats) {
        if (format == CF_TEXT)
            m_text = clipboard_text::ToServerUtf8(item.data);
        else
            m_named[item.name] = std::move(item.data);
    }
    return true;
}

std::optional<std::string> HeadlessClipboard::Read(UINT format, const std::string& name)
{
    if (format == CF_TEXT) {
        if (!m_text || m_text->size() > kClipboardReadLimit)
            return std::nullopt;
        return clipboard_text::FromServerUtf8(*m_text);
    }
    auto it = m_named.find(name);
    // A bitmap not stored under the asked name is looked up under kImageBmpTarget; Offers makes
    // the same exception.
    if (format == CF_BITMAP && it == m_named.end())
        it = m_named.find(kImageBmpTarget);
    if (it == m_named.end() || it->second.size() > kClipboardReadLimit)
        return std::nullopt;
    return it->second;
}

// Looks at presence only, while Read also returns nothing for data over kClipboardReadLimit.
bool HeadlessClipboard::Offers(UINT format, const std::string& name)
{
    if (format == CF_BITMAP && m_named.count(kImageBmpTarget) != 0)
        return true;
    return format == CF_TEXT ? m_text.has_value() : m_named.count(name) != 0;
}

void HeadlessClipboard::GiveToOther(std::optional<std::string> utf8Text, std::map<std::string, std::string> named)
{
    m_ours = false;
    m_text = std::move(utf8Text);
    m_named = std::move(named);
}

std::optional<std::string> HeadlessClipboard::NamedForOther(const std::string& name) const
{
    const auto it = m_named.find(name);
    return it == m_named.end() ? std::nullopt : std::optional<std::string>(it->second);
}
