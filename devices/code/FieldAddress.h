#pragma once
// The address of a component's field as a code image binds it to an external constant.
#include <cstdint>

inline uint64_t FieldAddress(const void* field)
{
    return uint64_t(uintptr_t(field));
}
