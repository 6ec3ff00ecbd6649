#include "components/hardware/HardwareClasses.h"

#include "components/hardware/CInstComPortString.h"

namespace {

constexpr InstClassEntry kHardwareClasses[] = {
    {"CInstComPortString", &CreateInstOf<CInstComPortString>},
};

} // namespace

std::span<const InstClassEntry> GetHardwareClasses()
{
    return kHardwareClasses;
}
