#pragma once
// Four edge bits of a rectangle: which edges of a module panel are docked to the limits
// of the module's face, or anchored to the far side of the parent's view area.
#include <cstdint>

namespace Gdiplus {

class RectEdgeBool {
public:
    enum Edge : uint8_t { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    RectEdgeBool() = default;
    explicit RectEdgeBool(uint8_t bits) : m_bits(uint8_t(bits & All)) {}
    virtual ~RectEdgeBool() = default;
    RectEdgeBool(const RectEdgeBool&) = default;
    RectEdgeBool& operator=(const RectEdgeBool&) = default;

    uint8_t GetBits() const { return m_bits; }
    void SetBits(uint8_t bits) { m_bits = uint8_t(bits & All); }
    bool HasAny(uint8_t bits) const { return (m_bits & bits) != 0; }
    bool HasAll(uint8_t bits) const { return (m_bits & bits) == bits; }
    void Set(uint8_t bits, bool on) { SetBits(on ? uint8_t(m_bits | bits) : uint8_t(m_bits & ~bits)); }

private:
    uint8_t m_bits = 0;
};

} // namespace Gdiplus
