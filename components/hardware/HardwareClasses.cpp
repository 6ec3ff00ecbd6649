#include "components/hardware/HardwareClasses.h"

#include "components/hardware/CInstComPortString.h"
#include "components/hardware/hid/CInstHID.h"

namespace {

constexpr InstClassEntry kHardwareClasses[] = {
    {"CInstComPortString", &CreateInstOf<CInstComPortString>},
    {"CInstHID", &CreateInstOf<CInstHID>},
};

} // namespace

std::span<const InstClassEntry> GetHardwareClasses()
{
    return kHardwareClasses;
}
