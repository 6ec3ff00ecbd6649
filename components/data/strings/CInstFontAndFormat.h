#pragma once
// The drawing objects that drawing components pull: a font from a family name (falling
// back on installed families), a size and a style, and a string format from three texts.
// An object answered stays valid while the request is unchanged, when the same object is
// answered again; one replaced by a new request is deleted on the UI thread after its
// current dispatch, so that a painter drawing with it there is never left holding freed
// memory by a pull on another thread.
#include "components/data/base/TriggerPassing.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"

#include <memory>
#include <mutex>

class CInstFont final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;
    ~CInstFont() override;

    Gdiplus::Font* R2L_GetFont(CallId id, float scale, int16_t output) override;

    // The font style bits a style text names: its number, else the words it holds.
    static int StyleBits(CString style);

private:
    void Resolve(const CString& requested, const CString& fallbacks);

    std::mutex m_mutex; // the font and the names below, never held while pulling
    std::unique_ptr<Gdiplus::Font> m_font;
    CString m_resolvedName = "Arial";
    // What the current font was made of.
    CString m_fontName;
    float m_emSize = 0;
    int m_style = 0;
};

class CInstStringFormat final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;
    ~CInstStringFormat() override;

    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;

    // What the three texts name: format flags, alignment and line alignment.
    struct Request {
        int flags = 0;
        int alignment = 0;
        int lineAlignment = 0;
        bool operator==(const Request&) const = default;
    };
    static Request Parse(const CString& flags, const CString& alignment, const CString& lineAlignment);

private:
    std::mutex m_mutex; // the format and its request, never held while pulling
    std::unique_ptr<Gdiplus::StringFormat> m_format;
    Request m_request;
};
