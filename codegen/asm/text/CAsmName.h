#pragma once
// The name a memory operand gives its variable. The operand actions write one for nearly
// every operand the grammar reads, so a name of the usual length is kept in the object's
// own room and written with one copy; a longer one goes to a string of its own. Names are
// words of the text: they hold no NUL.
#include "platform/mfc/CString.h"

#include <cstring>
#include <string>
#include <string_view>

class CAsmName {
public:
    CAsmName() { m_short[0] = '\0'; }
    CAsmName(const char* text) { Set(text, text ? int(std::strlen(text)) : 0); }

    CAsmName& operator=(const char* text)
    {
        Set(text, text ? int(std::strlen(text)) : 0);
        return *this;
    }

    // Exactly length bytes of text (length 0 for none).
    [[gnu::always_inline]] void Set(const char* text, int length)
    {
        if (length <= kRoom) {
            CopyShort(m_short, text, size_t(length));
            m_short[length] = '\0';
        } else {
            m_long.assign(text, size_t(length));
        }
        m_length = length;
    }

    void Empty()
    {
        m_short[0] = '\0';
        m_length = 0;
    }
    bool IsEmpty() const { return m_length == 0; }
    int GetLength() const { return m_length; }
    const char* GetString() const { return m_length <= kRoom ? m_short : m_long.c_str(); }
    std::string_view View() const { return std::string_view(GetString(), size_t(m_length)); }
    CString ToString() const { return CString(GetString(), m_length); }

private:
    // n bytes (at most the room) in pieces of fixed size, the last piece overlapping the
    // one before it: a few loads and stores instead of a copy of variable length, and
    // nothing read outside the n bytes.
    [[gnu::always_inline]] static void CopyShort(char* to, const char* from, size_t n)
    {
        if (n >= 8) {
            for (size_t i = 0; i + 8 < n; i += 8)
                std::memcpy(to + i, from + i, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    // Long enough for the names the translator writes and most that users choose.
    static constexpr int kRoom = 39;

    char m_short[kRoom + 1];
    int m_length = 0;
    std::string m_long; // the name, where it is longer than the room
};
