#include "engine/EngineClasses.h"

#include "engine/CInstAllIn.h"
#include "engine/CInstAllOut.h"
#include "engine/CInstCustom.h"
#include "engine/CInstDeprecated.h"
#include "engine/CInstModuleGui.h"
#include "engine/CInstWirelessIn.h"
#include "engine/CInstWirelessOut.h"

#include <new>

namespace {

CInst* CreateModule(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new (std::nothrow) CInstCustom(int(uint16_t(typeId)), synth, parent, int16_t(x), int16_t(y));
}

CInst* CreateRetired(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new (std::nothrow) CInstDeprecated(int(uint16_t(typeId)), synth, parent, int16_t(x), int16_t(y));
}

CInst* CreateWirelessOut(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new (std::nothrow) CInstWirelessOut(int(uint16_t(typeId)), synth, parent, int16_t(x), int16_t(y));
}

CInst* CreateWirelessIn(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new (std::nothrow) CInstWirelessIn(int(uint16_t(typeId)), synth, parent, int16_t(x), int16_t(y));
}

} // namespace

void RegisterEngineClasses(InstClassRegistrar registerClass)
{
    registerClass("CInstCustom", &CreateModule);
    registerClass("CInstAllIn", &CInstAllIn::Create);
    registerClass("CInstAllOut", &CInstAllOut::Create);
    registerClass("CInstModuleGui", &CInstModuleGui::Create);
    registerClass("CInstDeprecated", &CreateRetired);
    registerClass("CInstWirelessOut", &CreateWirelessOut);
    registerClass("CInstWirelessIn", &CreateWirelessIn);
}
