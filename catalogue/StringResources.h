#pragma once
// The string table: captions, connector texts, categories and component names are
// string resources named by 16-bit ids. The texts are not part of the deliverables, so
// the table is empty unless a lookup is installed; an id without a text gives an empty
// text, and id 0 always does.
#include "platform/mfc/CString.h"

#include <cstdint>

// The text of a string resource; empty when the table has none.
CString LoadStringResource(unsigned id);

// Installs the lookup behind LoadStringResource (null: no texts at all) and returns the
// one it replaces. Meant for start-up and for tests.
using StringResourceLookup = CString (*)(unsigned id);
StringResourceLookup SetStringResourceLookup(StringResourceLookup lookup);

// A text argument of the catalogue builders: a string resource id, a literal, or none.
struct TextRef {
    uint16_t id = 0;
    const char* literal = nullptr;

    constexpr TextRef() = default;
    constexpr TextRef(int resourceId) : id(uint16_t(resourceId)) {}
    constexpr TextRef(const char* text) : literal(text) {}

    bool IsNone() const { return id == 0 && literal == nullptr; }
    CString Load() const { return literal ? CString(literal) : LoadStringResource(id); }
};
