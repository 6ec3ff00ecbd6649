#pragma once
// How a component class offers itself to the factory: one row for each type id it serves,
// with the type id its component then carries and the class's create function. A library
// keeps the rows of its classes in one table (for example engine/modules/EngineClasses.cpp);
// the catalogue checks every table and enters each row under its id. How to add a
// component: engine/protocol/WritingAComponent.h.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <span>

class CInst;
class CInstCustom;
class CSynth;

// The create function of one component class: a new component owned by the caller, or
// null when there is no memory. An exception of the constructor passes on (the memory is
// released first).
using InstCreateFunc = CInst* (*)(int32_t typeId, CSynth* synth, CInstCustom* parent,
                                  int32_t x, int32_t y);

// The create function of a class T constructed as T(type id, synth, parent, x, y, extra...):
// the one way to write one. The extra arguments are constants of the class's entry (the
// module panel's flag that joins it to its module's panel list, for example).
template <class T, auto... extra>
CInst* CreateInstOf(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new (std::nothrow) T(int(uint16_t(typeId)), synth, parent, int16_t(x), int16_t(y),
                                extra...);
}

// One row of a registration table: a type id, the type id its component carries (0: the
// requested one) and the create function of its class.
struct InstClassEntry {
    uint16_t id;
    uint16_t carriedId;
    InstCreateFunc create;
};

// One type id of a class that keeps its ids itself (as `static constexpr InstTypeId
// kTypeIds[]`), because its constructor needs to know which id it carries.
struct InstTypeId {
    uint16_t id;
    uint16_t carriedId;  // 0: the requested one
};

// The type id a component requested as `id` carries by such a list; -1 when the list does
// not name `id`.
constexpr int CarriedTypeIdIn(std::span<const InstTypeId> ids, int id)
{
    for (const InstTypeId& entry : ids) {
        if (entry.id == id)
            return entry.carriedId ? entry.carriedId : entry.id;
    }
    return -1;
}

// The rows of a class that keeps its ids itself.
template <class T, InstCreateFunc create = &CreateInstOf<T>>
constexpr std::array<InstClassEntry, std::size(T::kTypeIds)> RowsOf()
{
    std::array<InstClassEntry, std::size(T::kTypeIds)> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {T::kTypeIds[i].id, T::kTypeIds[i].carriedId, create};
    return rows;
}

// One table out of several lists of rows.
template <size_t... N>
constexpr std::array<InstClassEntry, (N + ...)>
JoinRows(const std::array<InstClassEntry, N>&... parts)
{
    std::array<InstClassEntry, (N + ...)> rows{};
    auto at = rows.begin();
    ((at = std::copy(parts.begin(), parts.end(), at)), ...);
    return rows;
}
