#include "stream/base/CInstStreamPrimitive.h"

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
}

void CInstStreamPrimitive::BindConst(const char* name, const void* address)
{
    if (GetCodeImage())
        GetCodeImage()->BindExternal(name, uint64_t(reinterpret_cast<uintptr_t>(address)));
}
