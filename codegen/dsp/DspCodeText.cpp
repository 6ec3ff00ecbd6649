#include "codegen/dsp/DspCodeText.h"

#include <algorithm>
#include <stdexcept>

void DspCodeText::Grow(size_t count)
{
    if (count > m_room.max_size() - m_size)
        throw std::length_error("code text too long");
    // Doubling keeps the copying of a growing text to about its own length.
    const size_t doubled = m_room.size() > m_room.max_size() / 2 ? m_room.max_size() : 2 * m_room.size();
    m_room.resize(std::max({doubled, m_size + count, size_t(4096)}));
}
