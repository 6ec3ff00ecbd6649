/*
 * Derives a version 5 GUID from a name space and a name: the bytes of both are joined and hashed
 * with SHA-1, and the first 16 of the 20 digest bytes become the GUID. Equal inputs give an equal
 * GUID in every run, so it can identify something without being stored. AppendBigEndian and the
 * final assembly both use network byte order, and changing either would change every GUID made
 * here.
 */
#include "components/hardware/gamepad/NameGuid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Digest = std::array<uint8_t, 20>;

// Bits must be 1 to 31, as a shift by 32 is undefined; the callers use 1, 5 and 30.
uint32_t Rotate(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// Mixes one 64-byte block into h, which carries the state from block to block, so the blocks must
// come in message order.
void HashBlock(const uint8_t* block, std::array<uint32_t, 5>& h)
{
    uint32_t w[80];
    // Assembled byte by byte, so the words are big-endian whatever the machine's own order.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // The sum is meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
        const uint32_t next = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = next;
    }
    // Added to the old state rather than replacing it, so that earlier blocks keep their part in
    // the digest.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

Digest Sha1(const std::vector<uint8_t>& message)
{
    std::vector<uint8_t> padded = message;
    const uint64_t bits = uint64_t(message.size()) * 8;
    padded.push_back(0x80);
    // Stops 8 bytes short of a full block to leave room for the length. A 60-byte message is 61
    // long with the 0x80, is filled to 120 and ends at 128, two blocks.
    while (padded.size() % 64 != 56)
        padded.push_back(0);
    for (int shift = 56; shift >= 0; shift -= 8)
        padded.push_back(uint8_t(bits >> shift));
    std::array<uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t offset = 0; offset < padded.size(); offset += 64)
        HashBlock(padded.data() + offset, h);
    Digest digest{};
    // Takes each word's highest byte first: byte 5 is h[1] shifted right by 16.
    for (size_t i = 0; i < digest.size(); ++i)
        digest[i] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

// The GUID's fields in network order, as name-based GUIDs hash and lay them out.
void AppendBigEndian(std::vector<uint8_t>& out, const GUID& guid)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(guid.Data1 >> shift));
    out.push_back(uint8_t(guid.Data2 >> 8));
    out.push_back(uint8_t(guid.Data2));
    out.push_back(uint8_t(guid.Data3 >> 8));
    out.push_back(uint8_t(guid.Data3));
    // Data4 is already a row of bytes, so it needs no reordering.
    out.insert(out.end(), guid.Data4, guid.Data4 + 8);
}

} // namespace

GUID NameBasedGuid(const GUID& nameSpace, std::string_view name)
{
    std::vector<uint8_t> message;
    AppendBigEndian(message, nameSpace);
    message.insert(message.end(), name.begin(), name.end());
    const Digest d = Sha1(message);
    GUID guid;
    guid.Data1 = uint32_t(d[0]) << 24 | uint32_t(d[1]) << 16 | uint32_t(d[2]) << 8 | d[3];
    guid.Data2 = uint16_t(d[4] << 8 | d[5]);
    // The top four bits are cleared to hold the version: 0xAB and 0xCD become 0x5BCD.
    guid.Data3 = uint16_t((d[6] & 0x0F) << 8 | d[7] | 0x5000); // version 5
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = d[8 + i];
    // The top two bits become binary 10, so 0xFF turns into 0xBF.
    guid.Data4[0] = uint8_t((guid.Data4[0] & 0x3F) | 0x80); // the RFC 4122 variant
    return guid;
}
