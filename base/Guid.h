#pragma once
// A 16-byte class or interface id in the Windows layout: a 32-bit, two 16-bit fields in
// the machine's (little-endian) order, then eight bytes as they stand. Stored records
// copy the 16 bytes as they are.
#include <cstdint>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend bool operator==(const GUID&, const GUID&) = default;
};

static_assert(sizeof(GUID) == 16);
