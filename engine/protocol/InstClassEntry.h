#pragma once
// How a component class offers itself to the factory: a create function and the class
// name that the factory rows (catalogue/FactoryRows.cpp) use for it. A library keeps its
// classes in one table of entries (for example engine/modules/EngineClasses.cpp); the catalogue
// checks every table and enters each class under all of its ids. How to add a component:
// engine/protocol/WritingAComponent.h.
#include <cstdint>
#include <new>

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

// One entry of a registration table.
struct InstClassEntry {
    const char* className;
    InstCreateFunc create;
};
