/*
 * Hashes a fixed namespace, the vendor, a zero byte and the product name with SHA-1 and packs the
 * first 16 of the 20 digest bytes into a GUID. Nothing is kept between calls, so the id depends on
 * the two names alone. Changing the namespace, the order of the parts or the separator would
 * change the ids of products already exported.
 */
#include "toolbox/NameBasedGuid.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Digest = std::array<uint8_t, 20>;

// bits must be 1 to 31, since a shift by 32 is undefined; the callers use 1, 5 and 30.
uint32_t Rotate(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// Reads exactly 64 bytes and adds the result into h, so the blocks must come in message order.
void Sha1Block(const uint8_t* block, uint32_t h[5])
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0, k = 0;
        if (i < 20)
            f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40)
            f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60)
            f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else
            f = b ^ c ^ d, k = 0xCA62C1D6;
        const uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d, d = c, c = Rotate(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}

Digest Sha1(std::vector<uint8_t> message)
{
    // Taken before the padding, which makes the message longer.
    const uint64_t bits = uint64_t(message.size()) * 8;
    message.push_back(0x80);
    // Stopping at 56 leaves room for the 8 length bytes. A 3-byte message fills one block; one of
    // 56 bytes already needs a second.
    while (message.size() % 64 != 56)
        message.push_back(0);
    for (int i = 7; i >= 0; --i)
        message.push_back(uint8_t(bits >> (8 * i)));
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t offset = 0; offset < message.size(); offset += 64)
        Sha1Block(message.data() + offset, h);
    Digest digest{};
    for (int i = 0; i < 20; ++i)
        digest[size_t(i)] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

// The namespace of exported products' class ids (a fixed random UUID).
constexpr uint8_t kProductNamespace[16] = {0x6b, 0x1e, 0x3c, 0x52, 0x9a, 0x4d, 0x4f, 0x0e,
                                           0xb7, 0x21, 0x5c, 0x88, 0xd3, 0x0f, 0x61, 0xa4};

} // namespace

GUID MakeNameBasedGuid(const CString& vendor, const CString& name)
{
    // The vendor and name are kept apart by a zero byte, so "ab"+"c" and "a"+"bc" differ.
    std::vector<uint8_t> message(kProductNamespace, kProductNamespace + 16);
    const char* v = vendor.GetString();
    message.insert(message.end(), v, v + std::strlen(v));
    message.push_back(0);
    const char* n = name.GetString();
    message.insert(message.end(), n, n + std::strlen(n));
    Digest bytes = Sha1(std::move(message));
    // Version 5 goes into the high nibble, so 0xA7 becomes 0x57; the variant takes the top two
    // bits of byte 8, so 0xFF becomes 0xBF.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x50);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);

    GUID id;
    id.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    id.Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    id.Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    std::memcpy(id.Data4, bytes.data() + 8, 8);
    return id;
}

bool IsNullGuid(const GUID& id)
{
    return id == GUID{};
}
