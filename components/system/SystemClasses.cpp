#include "components/system/SystemClasses.h"

std::span<const InstClassEntry> GetSystemClasses()
{
    return {};
}
