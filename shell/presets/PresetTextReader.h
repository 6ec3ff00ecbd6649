#pragma once
// PresetTextReader: a read position over the text of a preset table. Every reader
// consumes from the position on, so a table is read in one pass however large it is.
// Numbers are read with the C locale's conversions whatever locale the host set: a run of
// number characters is read from its longest valid beginning.
#include "platform/mfc/CString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PresetTextReader {
public:
    explicit PresetTextReader(std::string_view text) : m_text(text) {}

    // Skips blanks and tabs, then takes a field up to the next tab, CR or LF (or the end):
    // unescaped, or the default (not unescaped) when the field is empty.
    CString ReadTextField(const CString& defaultValue);
    // Skips blanks and tabs, then reads the run of "0-9+-" as a decimal integer (clamped
    // to 32 bits); the default when the run is empty, 0 when it holds no number.
    int32_t ReadTextInt(int32_t defaultValue);
    // As ReadTextInt with the run "0-9+-eE.". Throws PresetTextRefused for a number no
    // float holds.
    float ReadTextFloat(float defaultValue);
    // Moves to the next CR or LF, or to the end.
    void ReadTextLine();

    // Blanks, tabs, CR and LF.
    void SkipWhiteSpace();
    void SkipBlanks();
    // The text at the position begins with word (ASCII case ignored): taken, true.
    bool TakeWordNoCase(std::string_view word);
    bool TakeChar(char ch);
    // The field just read by ReadTextField, from offset on, put back in front of the
    // position (unescaped as it was read).
    void PutBackFieldFrom(size_t offset);
    // A float array's "(N)" after blanks and tabs: N; throws PresetTextRefused without it.
    int32_t ReadArrayMark();
    bool AtEnd() const { return m_position >= Text().size(); }

private:
    std::string_view Text() const { return m_isSpliced ? std::string_view(m_spliced) : m_text; }
    std::string_view RunOf(std::string_view set);

    std::string_view m_text;
    std::string m_spliced; // the rest of the text behind a put-back field, rarely used
    size_t m_position = 0;
    size_t m_fieldStart = 0;
    CString m_lastField;
    bool m_lastFieldRaw = true; // the field had nothing to unescape
    bool m_isSpliced = false;
};

// A table row that cannot be read; ReadTextTable answers false and changes nothing.
struct PresetTextRefused {};
