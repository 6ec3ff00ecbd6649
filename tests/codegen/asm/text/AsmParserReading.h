#pragma once
// What a parser of the assembler grammar makes of a text, for comparing a parser with the
// rule it stands for: whether it matches, where the match ends, and the actions logged.
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct AsmParserReading {
    bool matched = false;
    std::ptrdiff_t end = -1; // where a match ends
    std::string log;
    bool operator==(const AsmParserReading&) const = default;
};

template <class P> AsmParserReading ReadWithParser(const P& parser, CAsmRecorder& recorder, const std::string& text)
{
    recorder.log.clear();
    const char* first = text.c_str();
    asm_parse::Scanner scan(first, first + text.size(), asm_parse::Policies());
    AsmParserReading reading;
    reading.matched = bool(parser.parse(scan));
    reading.end = reading.matched ? first - text.c_str() : -1;
    reading.log = recorder.log;
    return reading;
}

// Each word with each gap and ending, alone and inside a longer text.
inline std::vector<std::string> AsmParserTexts(std::span<const char* const> words, std::span<const char* const> gaps,
                                               std::span<const char* const> endings)
{
    std::vector<std::string> texts;
    for (const char* word : words) {
        for (const char* gap : gaps) {
            for (const char* ending : endings) {
                texts.push_back(std::string(word) + gap + ending);
                texts.push_back(std::string(gap) + word + gap + ending + " ret, xmm0; and more text after it");
            }
        }
    }
    return texts;
}
