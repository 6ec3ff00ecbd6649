/*
 * Resizes code memory by filling a fresh block before the old one is dropped.
 */
#include "engine/sound/ExecutableCode.h"

#include <algorithm>
#include <cstring>

bool MakeExecutable(std::unique_ptr<CExecutableBuffer>& buffer, int& size, int newSize)
{
    std::unique_ptr<CExecutableBuffer> grown = CExecutableBuffer::Create(newSize);
    if (!grown)
        return false;
    if (buffer) {
        // The old block's own size also caps the copy, keeping the read inside it.
        const int kept = std::min({size, newSize, buffer->Size()});
        if (kept > 0)
            std::memcpy(grown->Data(), buffer->Data(), size_t(kept));
    }
    buffer = std::move(grown);
    size = newSize;
    return true;
}
