#include "stream/StreamClasses.h"

#include "stream/CInstFPOut.h"
#include "stream/CInstMidiToMultiVoice.h"
#include "stream/CInstMidiToVoices.h"
#include "stream/CInstStreamCode.h"
#include "stream/CInstStreamEnvelope.h"
#include "stream/CInstStreamMonoToPoly.h"
#include "stream/CInstStreamPolyImpulse.h"
#include "stream/CInstStreamPolyToMono.h"
#include "stream/CInstStreamSamplePos.h"
#include "stream/CInstStreamToFloat.h"
#include "stream/CInstStreamToFloatArray.h"
#include "stream/CInstVoiceFilterLayer.h"
#include "stream/CInstVoicesToPoly.h"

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
    registerClass("CInstMidiToVoices", &Create<CInstMidiToVoices>);
    registerClass("CInstMidiToMultiVoice", &Create<CInstMidiToMultiVoice>);
    registerClass("CInstVoicesToPoly", &Create<CInstVoicesToPoly>);
    registerClass("CInstVoiceFilterLayer", &Create<CInstVoiceFilterLayer>);
    registerClass("CInstStreamPolyImpulse", &Create<CInstStreamPolyImpulse>);
    registerClass("CInstStreamEnvelope", &Create<CInstStreamEnvelope>);
    registerClass("CInstStreamPolyToMono", &Create<CInstStreamPolyToMono>);
    registerClass("CInstStreamPolyToMonoHop", &Create<CInstStreamPolyToMonoHop>);
    registerClass("CInstStreamPolyToMonoMax", &Create<CInstStreamPolyToMonoMax>);
    registerClass("CInstStreamPolyToMonoMin", &Create<CInstStreamPolyToMonoMin>);
    registerClass("CInstStreamPolyToMonoSelective", &Create<CInstStreamPolyToMonoSelective>);
    registerClass("CInstStreamMonoToPoly", &Create<CInstStreamMonoToPoly>);
    registerClass("CInstStreamToFloat", &Create<CInstStreamToFloat>);
    registerClass("CInstStreamToFloatArray", &Create<CInstStreamToFloatArray>);
    registerClass("CInstStreamSamplePos", &Create<CInstStreamSamplePos>);
    registerClass("CInstStreamSamplePosDouble", &Create<CInstStreamSamplePosDouble>);
}
