#include "components/hardware/HardwareClasses.h"

#include "components/hardware/CInstComPortString.h"
#include "components/hardware/hid/CInstHID.h"
#include "components/hardware/tessboard/CInstTessboard.h"

namespace {

constexpr InstClassEntry kHardwareClasses[] = {
    {"CInstComPortString", &CreateInstOf<CInstComPortString>},
    {"CInstHID", &CreateInstOf<CInstHID>},
    {"CInstTessboard", &CreateInstOf<CInstTessboard>},
};

} // namespace

std::span<const InstClassEntry> GetHardwareClasses()
{
    return kHardwareClasses;
}
