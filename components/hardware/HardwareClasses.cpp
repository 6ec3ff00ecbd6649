#include "components/hardware/HardwareClasses.h"

std::span<const InstClassEntry> GetHardwareClasses()
{
    return {};
}
