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

// A second text of a row for when every input in `inputs` (bit i for input i) is
// unlinked and so reads zero: the row's declarations in the same order, without the steps
// those zeros change nothing in, so that every sample comes out bit for bit as the row's
// own text gives it. Its key is the row's with `variant` added. `text32` follows the
// row's rule; a row with a 32-bit text of its own runs this form on the 32-bit build only
// where the form has one too.
struct PrimitiveUnlinkedForm {
    uint32_t inputs;
    const char* variant;
    const char* text;
    const char* text32 = nullptr;
};

struct PrimitiveVariant {
    uint16_t typeId;
    uint16_t storedId;    // 0: the type id itself
    const char* variant;  // null: the key is the class name alone
    const char* text;
    const char* text32 = nullptr;
    const PrimitiveUnlinkedForm* unlinked = nullptr;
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
    // Whether the text running is the row's unlinked form.
    bool RunsUnlinkedForm() const { return m_unlinkedRuns; }

    // Picks the row's own text or its unlinked form by the inputs' links, before the
    // variables are placed: that walk comes first in every compilation, so the text
    // picked is the one compiled and initialised.
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;

protected:
    // Binds an external name of the text (of both texts, where the row has two) to memory
    // the component or engine owns; does nothing without a code image.
    void BindConst(const char* name, const void* address);

private:
    bool FormInputsUnlinked() const;

    const PrimitiveVariant& m_variant;
    // The text not running, where the row has an unlinked form.
    std::unique_ptr<CCodeImage> m_idle;
    bool m_unlinkedRuns = false;
};

// The two members every family class defines: its family and the constructor that builds
// from it.
#define DEFINE_STREAM_PRIMITIVE(name, family)                                                \
    const PrimitiveFamily& name::Family() { return family; }                                 \
    name::name(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)          \
        : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)                         \
    {                                                                                         \
    }
