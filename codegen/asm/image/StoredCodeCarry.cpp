#include "codegen/asm/image/StoredCodeCarry.h"

#include "codegen/asm/image/AsmPredefinedNames.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/image/CVarScalar.h"
#include "codegen/asm/image/SseInstruction.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

using namespace sse_prefix;

constexpr int kSampleSection = 1;

// What an instruction does with its operands, the register operand `reg` and the other
// one `other` (memory or a register).
enum class Effect : uint8_t {
    Sets,     // reg from other alone
    Combines, // reg from reg and other
    Stores,   // other from reg
};

// The instructions that work lane by lane on all four 32-bit lanes (a 32-bit lane-wise
// operation is lane-wise on 64-bit lanes too, so double data stays in its lanes).
struct LaneRow {
    BYTE opcode;
    uint8_t prefixes;
    Effect effect;
    // With the same register twice, the result does not depend on the register.
    bool selfIdiom = false;
};

constexpr LaneRow kLaneWise[] = {
    {0x10, kPacked, Effect::Sets},        // movups, movupd
    {0x11, kPacked, Effect::Stores},      // their stores
    {0x28, kPacked, Effect::Sets},        // movaps, movapd
    {0x29, kPacked, Effect::Stores},      // their stores
    {0x6F, k66 | kF3, Effect::Sets},      // movdqa, movdqu
    {0x7F, k66 | kF3, Effect::Stores},    // their stores
    {0x51, kNone, Effect::Sets},          // sqrtps
    {0x52, kNone, Effect::Sets},          // rsqrtps
    {0x53, kNone, Effect::Sets},          // rcpps
    {0x5B, kPacked | kF3, Effect::Sets},  // cvtdq2ps, cvtps2dq, cvttps2dq
    {0x54, kPacked, Effect::Combines},    // and
    {0x55, kPacked, Effect::Combines},    // andn
    {0x56, kPacked, Effect::Combines},    // or
    {0x57, kPacked, Effect::Combines, true}, // xor
    {0x58, kNone, Effect::Combines},      // addps
    {0x59, kNone, Effect::Combines},      // mulps
    {0x5C, kNone, Effect::Combines},      // subps
    {0x5D, kNone, Effect::Combines},      // minps
    {0x5E, kNone, Effect::Combines},      // divps
    {0x5F, kNone, Effect::Combines},      // maxps
    {0xC2, kNone, Effect::Combines},      // cmpps
    {0x66, k66, Effect::Combines},        // pcmpgtd
    {0x76, k66, Effect::Combines, true},  // pcmpeqd
    {0xDB, k66, Effect::Combines},        // pand
    {0xDF, k66, Effect::Combines},        // pandn
    {0xEB, k66, Effect::Combines},        // por
    {0xEF, k66, Effect::Combines, true},  // pxor
    {0xFA, k66, Effect::Combines},        // psubd
    {0xFE, k66, Effect::Combines},        // paddd
};

const LaneRow* FindLaneWise(const SseInstruction& in)
{
    for (const LaneRow& row : kLaneWise) {
        if (row.opcode == in.opcode && (row.prefixes & in.prefix) != 0)
            return &row;
    }
    return nullptr;
}

// What the code does with one variable of the image.
struct VarUse {
    bool input = false;
    bool sameLanes = false;
    bool written = false;
    bool readUnwritten = false;
};

template <class Var>
bool SameBitsInEveryLane(const Var& var)
{
    for (int lane = 1; lane < 4; ++lane) {
        const auto first = var.GetLane(0), other = var.GetLane(lane);
        if (std::memcmp(&first, &other, sizeof first) != 0)
            return false;
    }
    return true;
}

bool SameBitsInEveryLane(const CVar& var)
{
    if (const auto* f = dynamic_cast<const CVarFloat*>(&var))
        return SameBitsInEveryLane(*f);
    if (const auto* i = dynamic_cast<const CVarInt*>(&var))
        return SameBitsInEveryLane(*i);
    return false;
}

class CarryCheck {
public:
    explicit CarryCheck(const CCodeImage& image) : m_image(image) {}

    bool CarriesNothing()
    {
        if (m_image.IsFailed() || !m_image.GetRelocations().empty())
            return false;
        for (int section = 0; section < kCodeImageSectionCount; ++section) {
            if (section != kSampleSection && m_image.GetSectionSize(section) != 0)
                return false;
        }
        return IndexVariables() && WalkCode() && NoVariableCarries();
    }

private:
    struct Field {
        int variable = -1;
        int addend = 0;
    };

    // The use record of every displacement field, and what each variable is.
    bool IndexVariables()
    {
        m_vars.resize(size_t(m_image.GetVariableCount()));
        for (int v = 0; v < m_image.GetVariableCount(); ++v) {
            const CVar& var = *m_image.GetVariable(v);
            // A name the code uses without declaring it (the assembler's own constants)
            // is nothing known to be the sample's own, as the translator has it.
            if (var.GetUseCount() > 0 && FindPredefinedConstant(var.GetName()))
                return false;
            m_vars[size_t(v)].sameLanes = SameBitsInEveryLane(var);
            for (int u = 0; u < var.GetUseCount(); ++u) {
                const CVarUse& use = *var.GetUse(u);
                if (use.section != kSampleSection)
                    return false;
                if (!m_fields.emplace(use.offset, Field{v, use.addend}).second)
                    return false; // one field for two uses: nothing to tell which it is
            }
        }
        for (const CCodeImage::ConnectorDecl& input : m_image.GetInputs()) {
            const int v = m_image.IndexOfVariable(m_image.FindVariable(input.name));
            if (v >= 0)
                m_vars[size_t(v)].input = true;
        }
        return true;
    }

    bool WalkCode()
    {
        const BYTE* code = m_image.GetSectionData(kSampleSection);
        const int size = m_image.GetSectionSize(kSampleSection);
        for (int at = 0; at < size;) {
            SseInstruction in;
            if (!DecodeSseInstruction(code + at, size - at, in) || !Step(in, at))
                return false;
            at += in.length;
        }
        return true;
    }

    bool Step(const SseInstruction& in, int at)
    {
        const LaneRow* row = FindLaneWise(in);
        if (!row)
            return false;
        const int reg = in.RegField();
        if (in.memory) {
            const auto field = m_fields.find(at + in.dispAt);
            if (in.dispSize != 4 || in.width != 16 || field == m_fields.end() || field->second.addend != 0)
                return false;
            const int v = field->second.variable;
            const int type = m_image.GetVariable(v)->GetTypeCode();
            if (type != vtFloat && type != vtInt)
                return false;
            if (row->effect == Effect::Stores)
                return ReadRegister(reg) && WriteVariable(v);
            ReadVariable(v);
            return (row->effect == Effect::Sets || ReadRegister(reg)) && WriteRegister(reg);
        }
        const int other = in.RmField();
        switch (row->effect) {
        case Effect::Sets:
            return ReadRegister(other) && WriteRegister(reg);
        case Effect::Combines:
            if (row->selfIdiom && other == reg)
                return WriteRegister(reg);
            return ReadRegister(reg) && ReadRegister(other) && WriteRegister(reg);
        case Effect::Stores:
            return ReadRegister(reg) && WriteRegister(other);
        }
        return false;
    }

    bool ReadRegister(int reg) const { return (m_writtenRegisters >> reg) & 1u; }
    bool WriteRegister(int reg)
    {
        m_writtenRegisters |= 1u << reg;
        return true;
    }

    void ReadVariable(int v)
    {
        VarUse& use = m_vars[size_t(v)];
        if (!use.input && !use.written)
            use.readUnwritten = true;
    }
    bool WriteVariable(int v)
    {
        VarUse& use = m_vars[size_t(v)];
        use.written = true;
        return !use.input;
    }

    // Read before written and written later: the read finds the sample before's value;
    // never written but other in each lane: each lane would find another sample's value.
    bool NoVariableCarries() const
    {
        for (const VarUse& use : m_vars) {
            if (use.readUnwritten && (use.written || !use.sameLanes))
                return false;
        }
        return true;
    }

    const CCodeImage& m_image;
    std::vector<VarUse> m_vars;
    std::unordered_map<int, Field> m_fields;
    unsigned m_writtenRegisters = 0;
};

} // namespace

bool StoredCodeCarriesNothing(const CCodeImage& image)
{
    return CarryCheck(image).CarriesNothing();
}
