#pragma once
// RIFF WAVE files built byte by byte for the reader and writer tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace WaveBytes {

using Bytes = std::vector<uint8_t>;

inline void Le16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void Le32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

inline void Append(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

// A chunk with its header; claimedSize replaces the body's size when given. An odd
// body gets its pad byte.
inline Bytes Chunk(const char* id, const Bytes& body, int64_t claimedSize = -1)
{
    Bytes b(id, id + 4);
    Le32(b, claimedSize < 0 ? uint32_t(body.size()) : uint32_t(claimedSize));
    Append(b, body);
    if (body.size() % 2)
        b.push_back(0);
    return b;
}

struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint16_t blockAlign = 0; // 0: channels x bits / 8
};

// The 16-byte "fmt " body.
inline Bytes FormatBody(const Format& f)
{
    const uint16_t align = f.blockAlign ? f.blockAlign : uint16_t(f.channels * f.bits / 8);
    Bytes b;
    Le16(b, f.tag);
    Le16(b, f.channels);
    Le32(b, f.rate);
    Le32(b, f.rate * align);
    Le16(b, align);
    Le16(b, f.bits);
    return b;
}

// The 40-byte extensible body whose sub-format is the GUID of the plain tag subTag.
inline Bytes ExtensibleBody(Format f, uint16_t subTag, uint16_t validBits)
{
    f.tag = 0xFFFE;
    Bytes b = FormatBody(f);
    Le16(b, 22);
    Le16(b, validBits);
    Le32(b, f.channels == 2 ? 3u : 4u); // channel mask
    Le16(b, subTag);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), tail, tail + 14);
    return b;
}

inline Bytes Riff(std::initializer_list<Bytes> chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        Append(body, c);
    Bytes b{'R', 'I', 'F', 'F'};
    Le32(b, uint32_t(body.size()));
    Append(b, body);
    return b;
}

inline Bytes Samples16(std::initializer_list<int16_t> values)
{
    Bytes b;
    for (int16_t v : values)
        Le16(b, uint16_t(v));
    return b;
}

inline Bytes Floats(std::initializer_list<float> values)
{
    Bytes b;
    for (float v : values) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Le32(b, u);
    }
    return b;
}

} // namespace WaveBytes
