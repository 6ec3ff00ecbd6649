#pragma once
// Digests of the translation corpus (see dsp_translation_digest_test.cpp), chunk by chunk.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kTranslationDigestChunks = 64;

inline constexpr std::array<uint64_t, kTranslationDigestChunks> kTranslationDigests = {
    0x6bd602bb2ae6021dull, 0x6b063be569b59eacull, 0x4de3556019bfd580ull, 0x68c9a442f5887e8aull,
    0x19f8d4583e72b46bull, 0xe9c17b3b8849a3cfull, 0x6c3f1dfde23d436dull, 0xce45a0bd35fa53d5ull,
    0x8d8b8e50a2a0bc12ull, 0xb8e2bd14e952e82eull, 0x1a75442ba3441752ull, 0xd21446f3144e4393ull,
    0x88188dde7f6b051full, 0x91846f94d74b95f2ull, 0xa4db3556b6f8f960ull, 0x3ce5a821a9372d27ull,
    0xffa34ef43c37f7e9ull, 0xb81b391dbe81ab4dull, 0x4d5674c2ef99c212ull, 0xbb0ab2d610f16581ull,
    0x22ffa932a6d9a7e5ull, 0xc1551957c4c963ccull, 0x43d9f2773265d698ull, 0xce7a251eff00e1e7ull,
    0x12fda056755ec90aull, 0xbe58620e896d1254ull, 0xe4e88cc9d2179b12ull, 0x0846129e38b9eb8dull,
    0x05a97f56c3c83fcbull, 0x7ba813aed6db6cb0ull, 0x08d2c5e2bbd71b0eull, 0x32d41b73282e5786ull,
    0x4f613a8595801a0aull, 0x83cdd915ffb19e2aull, 0x2416d091952ba135ull, 0xee5dda3abda95293ull,
    0x37016ac6a8b8ac08ull, 0x0f7fdd31bd169295ull, 0x884500713eaff65dull, 0x05ab9cb5d655f751ull,
    0xc2b4e43fffacc3e0ull, 0x75e6e687da215bc6ull, 0x5986e1450b352c12ull, 0x48c2a450d54bc8b7ull,
    0x0c38a32cbc8620b6ull, 0x73e0e6a00dab19b0ull, 0x9d567a7e7fddae02ull, 0x8fd378ea4da032c3ull,
    0x9e771d3fc10de609ull, 0x192c3cb9f0a88be6ull, 0x67561825b1675562ull, 0x7137f16a5ee930eeull,
    0x370eced2312f8dd6ull, 0x131c3fc0cbe5d144ull, 0x7c52597371845c7full, 0xcdd7987503d100bbull,
    0x9af9831adedd26aaull, 0x579e407cc5e35fccull, 0x4d345b872f83d5c2ull, 0x481e33791fb67ca0ull,
    0x672a0b98f229ace5ull, 0x8fa4a7827deaa45bull, 0x6c2278e5ea71a82full, 0x6d7800611320a6c8ull,
};
