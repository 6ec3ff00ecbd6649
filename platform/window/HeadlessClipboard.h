#pragma once
// The clipboard of tests without a display: it stands for the server's selection, so it
// holds text as other programs see it (UTF-8 with '\n'), and a test can hand it to another
// owner or read it as another owner would.
#include "platform/window/ClipboardBackend.h"

#include <map>
#include <optional>
#include <string>

class HeadlessClipboard : public ClipboardBackend {
public:
    bool Own(std::map<UINT, ClipboardFormat> formats) override;
    std::optional<std::string> Read(UINT format, const std::string& name) override;
    bool Offers(UINT format, const std::string& name) override;

    // Another program takes the clipboard with this UTF-8 text (and named formats, by name).
    void GiveToOther(std::optional<std::string> utf8Text, std::map<std::string, std::string> named = {});
    // What another program reads as UTF-8 text; empty when no text is offered.
    std::optional<std::string> TextForOther() const { return m_text; }
    std::optional<std::string> NamedForOther(const std::string& name) const;
    bool OwnedByUs() const { return m_ours; }

private:
    bool m_ours = false;
    std::optional<std::string> m_text;
    std::map<std::string, std::string> m_named;
};
