#pragma once
// Digests of the translation corpus (see dsp_translation_digest_test.cpp), chunk by chunk.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kTranslationDigestChunks = 64;

inline constexpr std::array<uint64_t, kTranslationDigestChunks> kTranslationDigests = {
    0x7d001fbe021ab930ull, 0xc09a34455c5f6d94ull, 0x5c99560873dd62e8ull, 0x90bf2db8b71a8f77ull,
    0x698425768b42747full, 0xf2ee437b2ba4d6b8ull, 0x8eab1993a35eb624ull, 0x19f6930fb5719886ull,
    0xbe8b3d2aff222001ull, 0x84bf30f5df0b18b0ull, 0x0834c6c0c13eda32ull, 0x15c14116f5c22e64ull,
    0x64ce5e17ab61d5b6ull, 0xb89138e6509b98c7ull, 0xc8cac162e3dd07c9ull, 0x6c0cc0421299ce0cull,
    0x56459a346d0662dcull, 0x434838486ef9f107ull, 0x2298ef4d4e6b88f2ull, 0x526c6d1d92bf4f93ull,
    0x2554b4befc240918ull, 0x252fd406142ec738ull, 0xa3bd9b5d976d39c8ull, 0x9bdc16dbacfcd695ull,
    0xfa459a9e3e091e55ull, 0xab3ac84caa6d89feull, 0xee4b4c0904acfdd7ull, 0xfa4ceef9e02fcebcull,
    0x2a83363725e9fc53ull, 0xcc6b04569c36873full, 0xf6013fffc10507f7ull, 0x9831f217199e2d2full,
    0x0379b12ecda8556full, 0x56366e1b6d3ace80ull, 0x279ec254ecba0e6dull, 0xc80ed64adaf5779dull,
    0xdba1029e061fbfc1ull, 0x8ab7718210d799ffull, 0x0123138b8d94fd80ull, 0xe6a6890fc1fd4176ull,
    0xdd64ec93a2ad496dull, 0xf7d2f6a90c1cfa35ull, 0x23872547fa83057eull, 0x3a45ad771b0e3e37ull,
    0x769c547a701b45adull, 0x140ada90cf71a902ull, 0x2cc067d228b6f26eull, 0x4b6872f7b6fc7db5ull,
    0xbdfd5c1c9ba2bd24ull, 0xc6ce1d459772d647ull, 0x2cc1c1fec23df2ebull, 0xc22f23aa4b05d4dcull,
    0xec4a8ead97be482cull, 0x56ada61c6e9c2c35ull, 0x71710ae7c9483d5bull, 0x1076e45eb94d1534ull,
    0xc18f6b04eb7ff079ull, 0x33298aa3db6ebe84ull, 0x544ee8c9de698c26ull, 0x88109536e72ba4b3ull,
    0xc73e028032c002ceull, 0xba37e5c02b2d2aa7ull, 0x821397355cfacbb2ull, 0x2526f79ce507927aull,
};
