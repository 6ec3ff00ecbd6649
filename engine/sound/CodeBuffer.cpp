#include "engine/sound/CodeBuffer.h"

#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"

#include <cstring>

bool CodeBuffer::Append(const BYTE* bytes, int count, int* length)
{
    if (count > 0)
        carriesNothing = false;
    return Copy(bytes, count, length);
}

bool CodeBuffer::Copy(const BYTE* bytes, int count, int* length)
{
    if (count <= 0)
        return true;
    if (!data || !length || *length < 0 || *length > capacity || count > capacity - *length) {
        overflow = true;
        return false;
    }
    std::memcpy(data + *length, bytes, size_t(count));
    *length += count;
    return true;
}

bool CodeBuffer::AppendSection(const CCodeImage& image, int section, int* length)
{
    const int count = image.GetSectionSize(section);
    if (count > 0 && !image.CarriesNothing())
        carriesNothing = false;
    const int at = length ? *length : 0;
    if (!Copy(image.GetSectionData(section), count, length))
        return false;
    const CCodeImage* form = image.GetFourSampleForm();
    if (splices && form && count > 0)
        splices->push_back({at, count, form->GetSectionData(section), form->GetSectionSize(section)});
    return true;
}

bool CodeBuffer::AppendSnippet(int snippetId, int section, int* length)
{
    const CCodeImage* image = GetBuiltInCodeSnippet(snippetId);
    return !image || AppendSection(*image, section, length);
}
