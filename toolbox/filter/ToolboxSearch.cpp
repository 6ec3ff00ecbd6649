/*
 * Splits a search text into lower-case words and turns an item's texts into one sortable score.
 * The words are tried in order, each in the name first and in the second name only if the name
 * lacks it. The first word found in neither ends the loop, and the sum so far decides whether the
 * help text may still count. Matching is by substring, at the first occurrence only.
 */
#include "toolbox/filter/ToolboxSearch.h"

#include "base/StringUtils.h"

#include <algorithm>
#include <string_view>

namespace {

// Large enough to lift an exact name over other matches: for one word, (83 + 100000) * 8 = 800664
// against at most 664 for a name that merely starts with it.
constexpr int32_t kWholeNameBonus = 100000;
constexpr int32_t kWholeSecondNameBonus = 10;
constexpr int32_t kAtStartPoints = 80;
constexpr int32_t kLaterPoints = 40;
constexpr int32_t kPointsPerSpaceBefore = 10;
constexpr int kSpacesCounted = 4;

CString Lowered(const CString& text)
{
    CString lowered = text;
    lowered.MakeLower();
    return lowered;
}

// The points of one word in a text that holds it at position p.
int32_t WordPoints(std::string_view text, std::string_view word, size_t p, bool isName)
{
    int32_t points = 0;
    if (p == 0) {
        points += 1;
        if (text == word)
            points += isName ? kWholeNameBonus : kWholeSecondNameBonus;
    } else if (text[p - 1] == ' ') {
        points += 1;
    }
    const size_t end = p + word.size();
    points += 1;
    if (end == text.size() || text[end] == ' ')
        points += 1;
    if (p == 0) {
        points += kAtStartPoints;
    } else {
        // Counts the spaces from index 1 up to and including the one just before the word. For
        // "filter" in "low pass filter" (p = 9) that is 2, so 40 - 20 = 20 points, and 23 with the
        // three single points.
        const auto spaces = std::count(text.begin() + 1, text.begin() + std::ptrdiff_t(p - 1) + 1, ' ');
        points += kLaterPoints - kPointsPerSpaceBefore * int32_t(std::min<std::ptrdiff_t>(spaces, kSpacesCounted));
    }
    return points;
}

std::string_view View(const CString& text)
{
    // The view borrows the string's buffer, so the string must outlive it unchanged; do not pass a
    // temporary whose view is kept.
    return std::string_view(text.GetString(), size_t(text.GetLength()));
}

} // namespace

std::vector<CString> SplitSearchWords(const CString& searchText)
{
    std::vector<CString> words;
    SplitString(searchText, words, " ", true, true);
    for (CString& word : words)
        word.MakeLower();
    return words;
}

std::optional<int32_t> ScoreSearchItem(const std::vector<CString>& words, const CString& name,
                                       const CString& secondName, const CString& helpText)
{
    if (words.empty())
        return 0;
    const CString lowName = Lowered(name);
    const CString lowSecond = Lowered(secondName);
    const bool trySecond = !lowSecond.IsEmpty() && lowSecond != lowName;
    const int32_t n = int32_t(words.size());
    int32_t sum = 0;
    bool allMatched = true;
    for (int32_t i = 0; i < n; ++i) {
        const std::string_view word = View(words[size_t(i)]);
        size_t p = View(lowName).find(word);
        int32_t points = 0;
        if (p != std::string_view::npos) {
            points = WordPoints(View(lowName), word, p, true);
        } else if (trySecond && (p = View(lowSecond).find(word)) != std::string_view::npos) {
            points = WordPoints(View(lowSecond), word, p, false);
        } else {
            allMatched = false;
            break;
        }
        // Earlier words weigh more: of two words the first counts 12 times, the second 8 times.
        // WordPoints gives at least 1, so a sum of 0 below means that the first word was missed.
        sum += points * (n - i + 1) * 4;
    }
    if (allMatched)
        return sum;
    // Only an item whose names miss the first word falls back on its help text.
    if (sum != 0)
        return std::nullopt;
    const CString lowHelp = Lowered(helpText);
    for (const CString& word : words)
        if (View(lowHelp).find(View(word)) == std::string_view::npos)
            return std::nullopt;
    // Stays under the weakest match by name: for one word this is 1, against 1 * 2 * 4 = 8.
    return n;
}
