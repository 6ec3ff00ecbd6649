/*
 * Lists component classes of the stream engine in one constant table that pairs a type id with the
 * function that creates the object. The table has internal linkage, and GetStreamClasses hands out
 * a read-only view of it. Nothing is created or registered here: an object comes into being only
 * when the function stored in a row is called. CreateInstOf needs the complete class it is
 * instantiated with, so the includes below serve the table, and a row for a class from another
 * header needs that header too.
 */
#include "stream/StreamClasses.h"

#include "stream/io/CInstFPOut.h"
#include "stream/voices/CInstMidiToMultiVoice.h"
#include "stream/voices/CInstMidiToVoices.h"
#include "stream/primitives/CInstStreamBiquad.h"
#include "stream/primitives/CInstStreamCode.h"
#include "stream/primitives/CInstStreamCompare.h"
#include "stream/primitives/CInstStreamDelay.h"
#include "stream/primitives/CInstStreamCounter.h"
#include "stream/primitives/CInstStreamDelaySample.h"
#include "stream/voices/CInstStreamEnvelope.h"
#include "stream/primitives/CInstStreamFloatArrayRead.h"
#include "stream/io/CInstFPController.h"
#include "stream/voices/CInstFPMultiVoices.h"
#include "stream/primitives/CInstStreamDezip.h"
#include "stream/primitives/CInstStreamGlide.h"
#include "stream/primitives/CInstStreamMath.h"
#include "stream/io/CInstStreamMidiReader.h"
#include "stream/voices/CInstStreamMonoToPoly.h"
#include "stream/primitives/CInstStreamOsc.h"
#include "stream/primitives/CInstStreamPack.h"
#include "stream/primitives/CInstStreamPitchToFreq.h"
#include "stream/voices/CInstStreamPolyImpulse.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/primitives/CInstStreamRamp.h"
#include "stream/primitives/CInstStreamRound.h"
#include "stream/io/CInstStreamSamplePos.h"
#include "stream/primitives/CInstStreamSelect.h"
#include "stream/primitives/CInstStreamTableFunction.h"
#include "stream/primitives/CInstStreamTableRead.h"
#include "stream/primitives/CInstStreamToDouble.h"
#include "stream/io/CInstStreamTransportReader.h"
#include "stream/primitives/CInstStreamWave.h"
#include "stream/io/CInstStreamToFloat.h"
#include "stream/io/CInstStreamToFloatArray.h"
#include "stream/voices/CInstVoiceFilterLayer.h"
#include "stream/voices/CInstVoicesToPoly.h"

namespace {

// A type id stands in the first column once only; the table does not check this, so look for the
// number before adding a row. A nonzero second column holds the id of another row with the same
// creator, whose own second column is 0: {296, 294} leads to row 294, also CInstStreamMath, and
// 72, 157 and 196 all lead to 27. The rows are not sorted (they begin 487, 22, 154), so a binary
// search would miss entries. Ids may share a class, as 233, 553, 554 and 555 do, so a creator does
// not identify its id.
constexpr InstClassEntry kStreamClasses[] = {
    {487, 0, &CreateInstOf<CInstFPOut>},
    {22, 0, &CreateInstOf<CInstStreamCode>},
    {154, 0, &CreateInstOf<CInstStreamCode>},
    {365, 0, &CreateInstOf<CInstMidiToVoices>},
    {492, 0, &CreateInstOf<CInstMidiToMultiVoice>},
    {366, 0, &CreateInstOf<CInstVoicesToPoly>},
    {488, 0, &CreateInstOf<CInstVoiceFilterLayer>},
    {36, 0, &CreateInstOf<CInstStreamPolyImpulse>},
    {481, 0, &CreateInstOf<CInstStreamEnvelope>},
    {8, 0, &CreateInstOf<CInstStreamPolyToMono>},
    {1173, 0, &CreateInstOf<CInstStreamPolyToMono>},
    {1165, 0, &CreateInstOf<CInstStreamPolyToMonoHop>},
    {1176, 0, &CreateInstOf<CInstStreamPolyToMonoHop>},
    {1113, 0, &CreateInstOf<CInstStreamPolyToMonoMax>},
    {1175, 0, &CreateInstOf<CInstStreamPolyToMonoMax>},
    {1112, 0, &CreateInstOf<CInstStreamPolyToMonoMin>},
    {1174, 0, &CreateInstOf<CInstStreamPolyToMonoMin>},
    {1177, 0, &CreateInstOf<CInstStreamPolyToMonoSelective>},
    {1167, 0, &CreateInstOf<CInstStreamMonoToPoly>},
    {227, 0, &CreateInstOf<CInstStreamToFloat>},
    {233, 0, &CreateInstOf<CInstStreamToFloatArray>},
    {553, 0, &CreateInstOf<CInstStreamToFloatArray>},
    {554, 0, &CreateInstOf<CInstStreamToFloatArray>},
    {555, 0, &CreateInstOf<CInstStreamToFloatArray>},
    {180, 0, &CreateInstOf<CInstStreamSamplePos>},
    {1152, 0, &CreateInstOf<CInstStreamSamplePosDouble>},
    {15, 0, &CreateInstOf<CInstStreamMath>},
    {20, 0, &CreateInstOf<CInstStreamMath>},
    {38, 0, &CreateInstOf<CInstStreamMath>},
    {78, 20, &CreateInstOf<CInstStreamMath>},
    {85, 0, &CreateInstOf<CInstStreamMath>},
    {86, 0, &CreateInstOf<CInstStreamMath>},
    {294, 0, &CreateInstOf<CInstStreamMath>},
    {295, 0, &CreateInstOf<CInstStreamMath>},
    {296, 294, &CreateInstOf<CInstStreamMath>},
    {297, 295, &CreateInstOf<CInstStreamMath>},
    {298, 15, &CreateInstOf<CInstStreamMath>},
    {307, 86, &CreateInstOf<CInstStreamMath>},
    {308, 85, &CreateInstOf<CInstStreamMath>},
    {1133, 0, &CreateInstOf<CInstStreamMath>},
    {1135, 0, &CreateInstOf<CInstStreamMath>},
    {1137, 0, &CreateInstOf<CInstStreamMath>},
    {522, 0, &CreateInstOf<CInstStreamMathDouble>},
    {524, 0, &CreateInstOf<CInstStreamMathDouble>},
    {525, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1114, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1118, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1119, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1132, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1134, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1136, 0, &CreateInstOf<CInstStreamMathDouble>},
    {1138, 0, &CreateInstOf<CInstStreamMathDouble>},
    {318, 0, &CreateInstOf<CInstStreamCompare>},
    {319, 0, &CreateInstOf<CInstStreamCompare>},
    {320, 0, &CreateInstOf<CInstStreamCompare>},
    {321, 0, &CreateInstOf<CInstStreamCompare>},
    {322, 318, &CreateInstOf<CInstStreamCompare>},
    {323, 319, &CreateInstOf<CInstStreamCompare>},
    {324, 320, &CreateInstOf<CInstStreamCompare>},
    {325, 321, &CreateInstOf<CInstStreamCompare>},
    {1123, 0, &CreateInstOf<CInstStreamCompare>},
    {1124, 0, &CreateInstOf<CInstStreamCompareDouble>},
    {1125, 0, &CreateInstOf<CInstStreamCompareDouble>},
    {1126, 0, &CreateInstOf<CInstStreamCompareDouble>},
    {1127, 0, &CreateInstOf<CInstStreamCompareDouble>},
    {1128, 0, &CreateInstOf<CInstStreamCompareDouble>},
    {1139, 0, &CreateInstOf<CInstStreamSelect>},
    {1140, 0, &CreateInstOf<CInstStreamSelectDouble>},
    {1121, 0, &CreateInstOf<CInstStreamRound>},
    {1122, 0, &CreateInstOf<CInstStreamRound>},
    {523, 0, &CreateInstOf<CInstStreamRoundDouble>},
    {1120, 0, &CreateInstOf<CInstStreamRoundDouble>},
    {520, 0, &CreateInstOf<CInstStreamToDouble>},
    {521, 0, &CreateInstOf<CInstStreamDoubleToStream>},
    {205, 0, &CreateInstOf<CInstStreamPack>},
    {1130, 0, &CreateInstOf<CInstStreamPackDouble>},
    {206, 0, &CreateInstOf<CInstStreamUnpack>},
    {1131, 0, &CreateInstOf<CInstStreamUnpackDouble>},
    {30, 0, &CreateInstOf<CInstStreamDelaySample>},
    {77, 0, &CreateInstOf<CInstStreamDelay>},
    {1141, 0, &CreateInstOf<CInstStreamDelayDouble>},
    {1187, 0, &CreateInstOf<CInstStreamMidiAftertouch>},
    {1186, 0, &CreateInstOf<CInstStreamMidiCC>},
    {1188, 0, &CreateInstOf<CInstStreamMidiPitchBend>},
    {470, 0, &CreateInstOf<CInstStreamTempo>},
    {1156, 0, &CreateInstOf<CInstStreamTempoDouble>},
    {469, 0, &CreateInstOf<CInstStreamTimeSignature>},
    {1155, 0, &CreateInstOf<CInstStreamTimeSignatureDouble>},
    {468, 0, &CreateInstOf<CInstStreamBarStartPos>},
    {1154, 0, &CreateInstOf<CInstStreamBarStartPosDouble>},
    {1142, 0, &CreateInstOf<CInstStreamIsPlaying>},
    {467, 0, &CreateInstOf<CInstStreamPPQPos>},
    {1153, 0, &CreateInstOf<CInstStreamPPQPosDouble>},
    {1143, 0, &CreateInstOf<CInstStreamDelaySampleDouble>},
    {27, 0, &CreateInstOf<CInstStreamOscSaw>},
    {72, 27, &CreateInstOf<CInstStreamOscSaw>},
    {157, 27, &CreateInstOf<CInstStreamOscSaw>},
    {196, 27, &CreateInstOf<CInstStreamOscSaw>},
    {1149, 0, &CreateInstOf<CInstStreamOscSawDouble>},
    {165, 0, &CreateInstOf<CInstStreamOscTriangle>},
    {1150, 0, &CreateInstOf<CInstStreamOscTriangleDouble>},
    {33, 0, &CreateInstOf<CInstStreamOscSine>},
    {1148, 0, &CreateInstOf<CInstStreamOscSineDouble>},
    {42, 0, &CreateInstOf<CInstStreamSin1>},
    {1145, 0, &CreateInstOf<CInstStreamSin1Double>},
    {43, 0, &CreateInstOf<CInstStreamCos1>},
    {1146, 0, &CreateInstOf<CInstStreamCos1Double>},
    {44, 0, &CreateInstOf<CInstStreamTan1>},
    {1147, 0, &CreateInstOf<CInstStreamTan1Double>},
    {40, 0, &CreateInstOf<CInstStreamBiquad>},
    {1157, 0, &CreateInstOf<CInstStreamBiquadDouble>},
    {41, 0, &CreateInstOf<CInstStreamBiquadCoefs>},
    {1158, 0, &CreateInstOf<CInstStreamBiquadCoefsDouble>},
    {343, 0, &CreateInstOf<CInstStreamCounter>},
    {1144, 0, &CreateInstOf<CInstStreamCounterDouble>},
    {32, 0, &CreateInstOf<CInstStreamRamp>},
    {533, 0, &CreateInstOf<CInstStreamGlide>},
    {534, 535, &CreateInstOf<CInstStreamDezip>},
    {535, 0, &CreateInstOf<CInstStreamDezip>},
    {538, 0, &CreateInstOf<CInstFPController>},
    {486, 0, &CreateInstOf<CInstFPVoices>},
    {1019, 0, &CreateInstOf<CInstFPMultiVoices>},
    {35, 0, &CreateInstOf<CInstStreamPitchToFreq>},
    {1151, 0, &CreateInstOf<CInstStreamPitchToFreqDouble>},
    {451, 0, &CreateInstOf<CInstStreamWaveRead>},
    {532, 0, &CreateInstOf<CInstStreamWaveReadHop>},
    {355, 0, &CreateInstOf<CInstStreamWaveWriteMono>},
    {345, 0, &CreateInstOf<CInstStreamWaveWriteStereo>},
    {1183, 0, &CreateInstOf<CInstStreamWaveArrayRead>},
    {1129, 0, &CreateInstOf<CInstStreamFloatArrayRead>},
    {1184, 0, &CreateInstOf<CInstStreamTableRead>},
};

} // namespace

// The view covers the whole table without copying it. The table has static storage, so a caller
// may keep the span, or pointers to its entries, until the program ends. It is also
// constant-initialised, which means that code running during the start-up of other static objects
// already finds it filled. The entries are const, so a caller that needs another order or extra
// rows has to build its own container.
std::span<const InstClassEntry> GetStreamClasses()
{
    // The array converts to a span that takes its length from the array type, so adding or
    // removing a row needs no count changed elsewhere. This works only while kStreamClasses is a
    // real array: a plain pointer would lose the length, and a container local to this function
    // would leave the caller with a dangling view.
    return kStreamClasses;
}
