#pragma once
// The block numbers of a voice source's blocks: a new block gets the smallest multiple of
// four that no live block uses, and gives it back when it ends. A bitmap of the numbers in
// use, made at construction, so taking and giving back allocate nothing and cost a scan of
// at most capacity / 64 words.
//
// Not locked: its owner keeps it under the engine lock.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class VoiceBlockNumbers {
public:
    static constexpr int kStep = 4; // lanes of a block

    // Room for `capacity` live blocks; past that a block gets the first number beyond
    // the room, which is never marked (the voice table bounds the live blocks below it).
    explicit VoiceBlockNumbers(int capacity) : m_words(size_t(capacity + 63) / 64, 0) {}

    int Take()
    {
        for (size_t w = 0; w < m_words.size(); ++w) {
            const uint64_t word = m_words[w];
            if (word == ~uint64_t(0))
                continue;
            const int bit = std::countr_one(word);
            m_words[w] = word | (uint64_t(1) << bit);
            return (int(w) * 64 + bit) * kStep;
        }
        return int(m_words.size()) * 64 * kStep;
    }

    void Give(int number)
    {
        const int index = number / kStep;
        if (number < 0 || number % kStep != 0 || size_t(index) >= m_words.size() * 64)
            return;
        m_words[size_t(index) / 64] &= ~(uint64_t(1) << (index % 64));
    }

    void Clear()
    {
        for (uint64_t& word : m_words)
            word = 0;
    }

private:
    std::vector<uint64_t> m_words;
};
