#pragma once
// A small generator of our own (splitmix64), so that a seeded corpus holds the same texts
// with every standard library and on every machine, and recorded digests of it stay valid.
#include <cstddef>
#include <cstdint>
#include <span>

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return size_t(Next() % n); }
    template <class T> const T& Pick(std::span<const T> items) { return items[Below(items.size())]; }

private:
    uint64_t m_state;
};
