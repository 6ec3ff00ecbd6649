#include "stream/StreamClasses.h"

#include "stream/CInstFPOut.h"
#include "stream/CInstStreamCode.h"

namespace {

template <class T>
CInst* Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

} // namespace

void RegisterStreamClasses(InstClassRegistrar registerClass)
{
    registerClass("CInstFPOut", &Create<CInstFPOut>);
    registerClass("CInstStreamCode", &Create<CInstStreamCode>);
}
