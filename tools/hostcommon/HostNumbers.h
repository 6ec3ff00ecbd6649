#pragma once
// Numbers in the host's texts (command line, note scripts): the whole word or nothing,
// whatever the locale.
#include <charconv>
#include <optional>
#include <string_view>

template <class T>
std::optional<T> ParseNumber(std::string_view word)
{
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}
