#pragma once
// Copying the short texts of the translator's output: names, mnemonics and pieces of a
// few characters, copied hundreds of thousands of times a text.
#include <cstddef>
#include <cstdint>
#include <cstring>

// `count` characters, from sizeof(Word) to twice that many, as a word at each end of
// the text (the two overlap where the text is shorter than two words).
template <class Word>
[[gnu::always_inline]] inline void PutTwoWords(char* out, const char* text, size_t count)
{
    Word head;
    Word tail;
    std::memcpy(&head, text, sizeof(Word));
    std::memcpy(&tail, text + count - sizeof(Word), sizeof(Word));
    std::memcpy(out, &head, sizeof(Word));
    std::memcpy(out + count - sizeof(Word), &tail, sizeof(Word));
}

// Nearly every name is short: it is copied as two overlapping words or halves, not by a
// call. Exactly `count` characters are read and written.
[[gnu::always_inline]] inline char* PutShortCopy(char* out, const char* text, size_t count)
{
    if (count >= 8 && count <= 16) {
        PutTwoWords<uint64_t>(out, text, count);
    } else if (count >= 4 && count < 8) {
        PutTwoWords<uint32_t>(out, text, count);
    } else if (count > 0 && count < 4) {
        out[0] = text[0];
        out[count / 2] = text[count / 2];
        out[count - 1] = text[count - 1];
    } else if (count > 16) {
        std::memcpy(out, text, count);
    }
    return out + count;
}
