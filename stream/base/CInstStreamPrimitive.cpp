/*
 * Builds a stream primitive from a table row: the constructor gives the base class the id to
 * store, picks the row, and takes its code from the cache or compiles it. Where the row has an
 * unlinked form, a second image waits in m_idle, and the offset walk swaps the two when the
 * inputs' links call for the other. BindConst reaches both images, so a swap needs no new binding.
 */
#include "stream/base/CInstStreamPrimitive.h"

#include "engine/protocol/CConnectorIn.h"

const PrimitiveVariant& ChoosePrimitiveVariant(const PrimitiveFamily& family, int typeId)
{
    for (const PrimitiveVariant& row : family.variants)
        if (row.typeId == typeId)
            return row;
    return family.fallback;
}

int StoredPrimitiveTypeId(const PrimitiveFamily& family, int typeId)
{
    for (const PrimitiveVariant& row : family.variants)
        if (row.typeId == typeId)
            return row.storedId != 0 ? row.storedId : row.typeId;
    return family.fallback.storedId != 0 ? family.fallback.storedId : typeId;
}

CString PrimitiveCodeKey(const PrimitiveFamily& family, const PrimitiveVariant& row)
{
    CString key(family.className);
    if (row.variant) {
        key += ":";
        key += row.variant;
    }
    return key;
}

CInstStreamPrimitive::CInstStreamPrimitive(const PrimitiveFamily& family, int typeId,
                                           CSynth* synth, CInstCustom* parent, int16_t x,
                                           int16_t y)
    : CInstStreamBase(StoredPrimitiveTypeId(family, typeId), synth, parent, x, y),
      m_variant(ChoosePrimitiveVariant(family, typeId))
{
    const CString key = PrimitiveCodeKey(family, m_variant);
    const bool own32 = kAsmBuildTarget == 1 && m_variant.text32;
    if (!UseCachedCode(key))
        CompileAndCacheCode(key, own32 ? m_variant.text32 : m_variant.text);
    const PrimitiveUnlinkedForm* form = m_variant.unlinked;
    // If the row runs its own 32-bit text and the form has none, m_idle stays null and no swap
    // happens.
    if (form && GetCodeImage() && (!own32 || form->text32))
        m_idle = CloneCodeOf(key + ":" + form->variant, own32 ? form->text32 : form->text);
}

bool CInstStreamPrimitive::FormInputsUnlinked() const
{
    // Bit i selects input i: a mask of 5 tests inputs 0 and 2, and a link on either gives false.
    const uint32_t inputs = m_variant.unlinked->inputs;
    for (int i = 0; i < GetInputCount(); ++i)
        if ((inputs >> i & 1) && m_inputs[size_t(i)]->GetLinkCount() > 0)
            return false;
    return true;
}

void CInstStreamPrimitive::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output)
{
    // The flag flips together with the images, and the swap has to precede the base call, which
    // places the variables of the running text.
    if (m_idle && FormInputsUnlinked() != m_unlinkedRuns) {
        RunOtherCodeImage(m_idle);
        m_unlinkedRuns = !m_unlinkedRuns;
    }
    CInstStreamBase::R2L_AllocateOffsets(id, nextOffset, output);
}

void CInstStreamPrimitive::BindConst(const char* name, const void* address)
{
    const uint64_t value = uint64_t(reinterpret_cast<uintptr_t>(address));
    for (CCodeImage* image : {GetCodeImage(), m_idle.get()})
        if (image)
            image->BindExternal(name, value);
}
