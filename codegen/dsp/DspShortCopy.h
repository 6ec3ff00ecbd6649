#pragma once
// Copying the short texts of the translator's output: names, mnemonics and pieces of a
// few characters, copied hundreds of thousands of times a text.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Nearly every name is short: it is copied as two overlapping words or halves, not by a
// call. Exactly `count` characters are read and written.
[[gnu::always_inline]] inline char* PutShortCopy(char* out, const char* text, size_t count)
{
    if (count >= 8 && count <= 16) {
        uint64_t head;
        uint64_t tail;
        std::memcpy(&head, text, 8);
        std::memcpy(&tail, text + count - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + count - 8, &tail, 8);
    } else if (count >= 4 && count < 8) {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, text, 4);
        std::memcpy(&tail, text + count - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + count - 4, &tail, 4);
    } else if (count > 0 && count < 4) {
        out[0] = text[0];
        out[count / 2] = text[count / 2];
        out[count - 1] = text[count - 1];
    } else if (count > 16) {
        std::memcpy(out, text, count);
    }
    return out + count;
}
