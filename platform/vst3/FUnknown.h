#pragma once
// The base interface every VST 3 object answers, and the 16-byte ids that name
// interfaces and classes.
#include "platform/vst3/Vst3Types.h"

#include <cstring>

namespace vst3 {

// As a parameter it is a pointer to the 16 bytes.
using TUID = char[16];

// An id given as four 32-bit words. Builds for Linux store each word big-endian (the
// Windows layout swaps the first three fields), so the bytes read in the order the
// words are written.
struct Uid {
    char bytes[16] = {};

    constexpr const char* data() const { return bytes; }
    friend bool operator==(const Uid& a, const Uid& b)
    {
        return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
    }
};

constexpr Uid MakeUid(uint32 w0, uint32 w1, uint32 w2, uint32 w3)
{
    Uid uid;
    const uint32 words[4] = {w0, w1, w2, w3};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            uid.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
    return uid;
}

// False when either side is null.
inline bool SameUid(const char* a, const char* b)
{
    return a && b && std::memcmp(a, b, sizeof(TUID)) == 0;
}

inline Uid UidFromBytes(const char* bytes)
{
    Uid uid;
    std::memcpy(uid.bytes, bytes, sizeof uid.bytes);
    return uid;
}

// Every interface names the interface it extends as Base, so that an object answers
// for the whole chain (see ComObject).
class FUnknown {
public:
    using Base = void;
    static constexpr Uid iid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

    // On success *obj holds the interface with one reference added for the caller;
    // otherwise *obj is null and the answer is kNoInterface.
    virtual tresult queryInterface(const TUID id, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;

protected:
    ~FUnknown() = default;
};

static_assert(sizeof(Uid) == 16);

} // namespace vst3
