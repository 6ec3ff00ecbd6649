#pragma once
// A DSP text cut into the tokens the translator's seeded mutations work on.
#include <string>
#include <vector>

// Words and numbers stay whole; every other character is a token of its own.
inline std::vector<std::string> DspTextTokens(const std::string& text)
{
    const auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    };
    std::vector<std::string> tokens;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        if (isWord(text[i]))
            while (end < text.size() && isWord(text[end]))
                ++end;
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}
