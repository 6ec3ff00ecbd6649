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
    void Set(const char* text, int length)
    {
        if (length <= kRoom) {
            if (length > 0)
                std::memcpy(m_short, text, size_t(length));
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
    // Long enough for the names the translator writes and most that users choose.
    static constexpr int kRoom = 39;

    char m_short[kRoom + 1];
    int m_length = 0;
    std::string m_long; // the name, where it is longer than the room
};
