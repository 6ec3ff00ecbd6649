#include "stream/StreamClasses.h"

#include "stream/CInstFPOut.h"
#include "stream/CInstMidiToMultiVoice.h"
#include "stream/CInstMidiToVoices.h"
#include "stream/CInstStreamCode.h"
#include "stream/CInstStreamCompare.h"
#include "stream/CInstStreamDelay.h"
#include "stream/CInstStreamDelaySample.h"
#include "stream/CInstStreamEnvelope.h"
#include "stream/CInstStreamMath.h"
#include "stream/CInstStreamMidiReader.h"
#include "stream/CInstStreamMonoToPoly.h"
#include "stream/CInstStreamPack.h"
#include "stream/CInstStreamPolyImpulse.h"
#include "stream/CInstStreamPolyToMono.h"
#include "stream/CInstStreamRound.h"
#include "stream/CInstStreamSamplePos.h"
#include "stream/CInstStreamSelect.h"
#include "stream/CInstStreamToDouble.h"
#include "stream/CInstStreamTransportReader.h"
#include "stream/CInstStreamToFloat.h"
#include "stream/CInstStreamToFloatArray.h"
#include "stream/CInstVoiceFilterLayer.h"
#include "stream/CInstVoicesToPoly.h"

namespace {

constexpr InstClassEntry kStreamClasses[] = {
    {"CInstFPOut", &CreateInstOf<CInstFPOut>},
    {"CInstStreamCode", &CreateInstOf<CInstStreamCode>},
    {"CInstMidiToVoices", &CreateInstOf<CInstMidiToVoices>},
    {"CInstMidiToMultiVoice", &CreateInstOf<CInstMidiToMultiVoice>},
    {"CInstVoicesToPoly", &CreateInstOf<CInstVoicesToPoly>},
    {"CInstVoiceFilterLayer", &CreateInstOf<CInstVoiceFilterLayer>},
    {"CInstStreamPolyImpulse", &CreateInstOf<CInstStreamPolyImpulse>},
    {"CInstStreamEnvelope", &CreateInstOf<CInstStreamEnvelope>},
    {"CInstStreamPolyToMono", &CreateInstOf<CInstStreamPolyToMono>},
    {"CInstStreamPolyToMonoHop", &CreateInstOf<CInstStreamPolyToMonoHop>},
    {"CInstStreamPolyToMonoMax", &CreateInstOf<CInstStreamPolyToMonoMax>},
    {"CInstStreamPolyToMonoMin", &CreateInstOf<CInstStreamPolyToMonoMin>},
    {"CInstStreamPolyToMonoSelective", &CreateInstOf<CInstStreamPolyToMonoSelective>},
    {"CInstStreamMonoToPoly", &CreateInstOf<CInstStreamMonoToPoly>},
    {"CInstStreamToFloat", &CreateInstOf<CInstStreamToFloat>},
    {"CInstStreamToFloatArray", &CreateInstOf<CInstStreamToFloatArray>},
    {"CInstStreamSamplePos", &CreateInstOf<CInstStreamSamplePos>},
    {"CInstStreamSamplePosDouble", &CreateInstOf<CInstStreamSamplePosDouble>},
    {"CInstStreamMath", &CreateInstOf<CInstStreamMath>},
    {"CInstStreamMathDouble", &CreateInstOf<CInstStreamMathDouble>},
    {"CInstStreamCompare", &CreateInstOf<CInstStreamCompare>},
    {"CInstStreamCompareDouble", &CreateInstOf<CInstStreamCompareDouble>},
    {"CInstStreamSelect", &CreateInstOf<CInstStreamSelect>},
    {"CInstStreamSelectDouble", &CreateInstOf<CInstStreamSelectDouble>},
    {"CInstStreamRound", &CreateInstOf<CInstStreamRound>},
    {"CInstStreamRoundDouble", &CreateInstOf<CInstStreamRoundDouble>},
    {"CInstStreamToDouble", &CreateInstOf<CInstStreamToDouble>},
    {"CInstStreamDoubleToStream", &CreateInstOf<CInstStreamDoubleToStream>},
    {"CInstStreamPack", &CreateInstOf<CInstStreamPack>},
    {"CInstStreamPackDouble", &CreateInstOf<CInstStreamPackDouble>},
    {"CInstStreamUnpack", &CreateInstOf<CInstStreamUnpack>},
    {"CInstStreamUnpackDouble", &CreateInstOf<CInstStreamUnpackDouble>},
    {"CInstStreamDelaySample", &CreateInstOf<CInstStreamDelaySample>},
    {"CInstStreamDelay", &CreateInstOf<CInstStreamDelay>},
    {"CInstStreamDelayDouble", &CreateInstOf<CInstStreamDelayDouble>},
    {"CInstStreamMidiAftertouch", &CreateInstOf<CInstStreamMidiAftertouch>},
    {"CInstStreamMidiCC", &CreateInstOf<CInstStreamMidiCC>},
    {"CInstStreamMidiPitchBend", &CreateInstOf<CInstStreamMidiPitchBend>},
    {"CInstStreamTempo", &CreateInstOf<CInstStreamTempo>},
    {"CInstStreamTempoDouble", &CreateInstOf<CInstStreamTempoDouble>},
    {"CInstStreamTimeSignature", &CreateInstOf<CInstStreamTimeSignature>},
    {"CInstStreamTimeSignatureDouble", &CreateInstOf<CInstStreamTimeSignatureDouble>},
    {"CInstStreamBarStartPos", &CreateInstOf<CInstStreamBarStartPos>},
    {"CInstStreamBarStartPosDouble", &CreateInstOf<CInstStreamBarStartPosDouble>},
    {"CInstStreamIsPlaying", &CreateInstOf<CInstStreamIsPlaying>},
    {"CInstStreamPPQPos", &CreateInstOf<CInstStreamPPQPos>},
    {"CInstStreamPPQPosDouble", &CreateInstOf<CInstStreamPPQPosDouble>},
    {"CInstStreamDelaySampleDouble", &CreateInstOf<CInstStreamDelaySampleDouble>},
};

} // namespace

std::span<const InstClassEntry> GetStreamClasses()
{
    return kStreamClasses;
}
