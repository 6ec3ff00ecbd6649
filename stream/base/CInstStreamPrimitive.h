#pragma once
// CInstStreamPrimitive: the construction shared by the fixed stream primitives. A family
// is data: its class name and one row per variant (the type ids it is built for, the id it
// stores and saves under, the variant word of its code key and its code text). The
// constructor maps the requested id to the stored one, builds the key, takes the cached
// image or assembles the row's text once per process; a subclass then binds its
// "__const" names to memory it owns (BindConst) and completes itself.
//
// A row's text is the x86-64 form; text32, where a family keeps one, is the form for the
// 32-bit build (null: the same text serves both).
#include "stream/base/CInstStreamBase.h"

#include <cstdint>
#include <span>

struct PrimitiveVariant {
    uint16_t typeId;
    uint16_t storedId;    // 0: the type id itself
    const char* variant;  // null: the key is the class name alone
    const char* text;
    const char* text32 = nullptr;
};

struct PrimitiveFamily {
    const char* className;
    std::span<const PrimitiveVariant> variants;
    // The row an id without a row of its own builds; such an id is stored as the
    // fallback's stored id, or stays itself when that is 0.
    const PrimitiveVariant& fallback;
};

// The row a type id selects: its own, else the family's fallback.
const PrimitiveVariant& ChoosePrimitiveVariant(const PrimitiveFamily& family, int typeId);
// The id a component requested as typeId stores and saves.
int StoredPrimitiveTypeId(const PrimitiveFamily& family, int typeId);
// Class name, or class name + ":" + variant word.
CString PrimitiveCodeKey(const PrimitiveFamily& family, const PrimitiveVariant& row);

class CInstStreamPrimitive : public CInstStreamBase {
public:
    CInstStreamPrimitive(const PrimitiveFamily& family, int typeId, CSynth* synth,
                         CInstCustom* parent, int16_t x, int16_t y);

    const PrimitiveVariant& Variant() const { return m_variant; }

protected:
    // Binds an external name of the text to memory the component or engine owns; does
    // nothing without a code image.
    void BindConst(const char* name, const void* address);

private:
    const PrimitiveVariant& m_variant;
};

// The two members every family class defines: its family and the constructor that builds
// from it.
#define DEFINE_STREAM_PRIMITIVE(name, family)                                                \
    const PrimitiveFamily& name::Family() { return family; }                                 \
    name::name(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)          \
        : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)                         \
    {                                                                                         \
    }
