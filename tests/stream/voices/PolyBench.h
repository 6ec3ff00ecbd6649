#pragma once
// A bench for poly sections: the voice, envelope, end point and code types with their
// catalogue connectors, a recorder of voice events, and a buffered output driven sample
// by sample with the engine's end-of-block step after each run.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/sound/CSoundProcess.h"
#include "stream/io/CInstFPOut.h"
#include "stream/voices/CInstMidiToMultiVoice.h"
#include "stream/voices/CInstMidiToVoices.h"
#include "stream/voices/CInstStreamMonoToPoly.h"
#include "stream/voices/CInstStreamPolyImpulse.h"
#include "stream/io/CInstStreamSamplePos.h"
#include "stream/io/CInstStreamToFloat.h"
#include "stream/io/CInstStreamToFloatArray.h"
#include "stream/primitives/CInstStreamCode.h"
#include "stream/voices/CInstStreamEnvelope.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/voices/CInstVoiceFilterLayer.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <string>
#include <vector>

// One voice event as it reached the recorder: "new 7 60 100 0" and so on.
class CVoiceRecorder : public CInst {
public:
    using CInst::CInst;
    void L2R_VoiceNew(CallId, int id, int note, int velocity, int layer, VoiceManager*,
                      int16_t) override
    {
        Add("new", id, note, velocity, layer);
    }
    void L2R_VoiceAttack(CallId, int id, int note, int velocity, int layer, int16_t) override
    {
        Add("attack", id, note, velocity, layer);
    }
    void L2R_VoiceUpdate(CallId, int id, int note, int velocity, int layer, int16_t) override
    {
        Add("update", id, note, velocity, layer);
    }
    void L2R_VoiceRelease(CallId, int id, int note, int velocity, int layer, int16_t) override
    {
        Add("release", id, note, velocity, layer);
    }
    // A voice manager hears of its voices' ends.
    void VoiceEnded(int id) override { ended.push_back(id); }
    std::vector<int> ended;
    // Voice ids as offsets from the first id seen, so traces do not depend on the
    // process-wide counter.
    std::vector<std::string> events;
    int firstId = 0;

private:
    void Add(const char* kind, int id, int note, int velocity, int layer)
    {
        if (events.empty() && firstId == 0)
            firstId = id;
        events.push_back(std::string(kind) + " " + std::to_string(id - firstId) + " " +
                         std::to_string(note) + " " + std::to_string(velocity) + " " +
                         std::to_string(layer));
    }
};

// In a plug-in's run mode the engine always has an audio output, so voice sources
// collect their end points.
class PolyRunMode {
protected:
    ScopedRunMode m_runMode{kRunModeVst3};
};

class PolyBench : private PolyRunMode, public ModuleBench {
public:
    static constexpr int kRecorderType = 9101;
    static constexpr int kBooleanType = 9102;
    static constexpr int kIntType = 9103;
    static constexpr int kProbeType = 9104;
    static constexpr int kIntArrayType = 9105;
    static constexpr int kFloatArrayType = 233; // one channel

    PolyBench();

    CInstVoicesToPoly* Voices() { return Create<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId); }
    CInstMidiToVoices* Midi() { return Create<CInstMidiToVoices>(CInstMidiToVoices::kTypeId); }
    CInstStreamEnvelope* Envelope() { return Create<CInstStreamEnvelope>(CInstStreamEnvelope::kTypeId); }
    CInstFPOut* Output() { return Create<CInstFPOut>(CInstFPOut::kTypeId); }
    template <class T> T* EndPoint(int typeId = T::kTypeId) { return Create<T>(typeId); }
    CInstStreamCode* Code(const char* text);
    CValueInst* Value(int typeId);

    void Recompile() { Synth().Recompile(false); }
    // Runs count samples of the output, then the engine's end-of-block step.
    std::vector<float> Run(CInstFPOut* output, int count);
};

// The types of the bench in a catalogue: the voice, envelope, end point, code and output
// types, the recorder and value sources.
void DefinePolyTypes(TestCatalogue& catalogue);
// A MIDI message (status, data bytes) into input 0 of the component.
void Note(CInst* midi, int status, int data1, int data2);
// The voice of the render tests after a voices-to-poly component: a code phasor (polyin f,
// polyin st, polyout o) at each lane's frequency that sounds until the envelope, ended by
// the gate's fall, lets the voice go; summed into input 0 of output.
void MakeEnvelopedPhasor(EngineBench& bench, CInst* voices, const char* phasorText, CInst* output);
// A DSP code component of the text in the bench's top module.
CInstStreamCode* MakeCode(EngineBench& bench, const char* text);
// The frequency of the rising zero crossings between the first and the last; 0 for fewer
// than two.
double RisingCrossingFrequency(const std::vector<float>& samples, double rate);

inline void DefinePolyTypes(TestCatalogue& c)
{
    c.Define(CInstVoicesToPoly::kTypeId, {ctVoices},
             {ctPoly, ctPoly, ctPoly, ctPolyBoolean, ctPoly, ctPoly, ctPoly, ctPoly, ctPoly});
    c.Define(CInstMidiToVoices::kTypeId,
             {ctMidi, ctInt, ctBoolean, ctBoolean, ctBoolean, ctBoolean, ctBoolean}, {ctVoices});
    c.Define(CInstStreamEnvelope::kTypeId, {ctStreamBoolean, ctBoolean}, {ctStream, ctStreamBoolean});
    c.Define(CInstStreamPolyToMono::kTypeId, {ctPoly}, {ctMono, ctString});
    c.Define(CInstStreamPolyToMono::kPackedTypeId, {ctPoly}, {ctMono4});
    c.Define(CInstStreamPolyToMonoMax::kTypeId, {ctPoly}, {ctMono});
    c.Define(CInstStreamPolyToMonoMin::kTypeId, {ctPoly}, {ctMono});
    c.Define(CInstStreamPolyToMonoHop::kTypeId, {ctPoly, ctInt}, {ctMono});
    c.Define(CInstStreamPolyToMonoSelective::kTypeId, {ctPoly, ctMono}, {ctMono4});
    c.Define(CInstStreamCode::kDspTypeId, {}, {ctString});
    c.Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
    c.Define(PolyBench::kRecorderType, {ctVoices}, {});
    c.Define(PolyBench::kBooleanType, {}, {ctBoolean});
    c.Define(PolyBench::kIntType, {}, {ctInt});
    c.Register<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId);
    c.Register<CInstMidiToVoices>(CInstMidiToVoices::kTypeId);
    c.Register<CInstStreamEnvelope>(CInstStreamEnvelope::kTypeId);
    c.Register<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
    c.Register<CInstStreamPolyToMono>(CInstStreamPolyToMono::kPackedTypeId);
    c.Register<CInstStreamPolyToMonoMax>(CInstStreamPolyToMonoMax::kTypeId);
    c.Register<CInstStreamPolyToMonoMin>(CInstStreamPolyToMonoMin::kTypeId);
    c.Register<CInstStreamPolyToMonoHop>(CInstStreamPolyToMonoHop::kTypeId);
    c.Register<CInstStreamPolyToMonoSelective>(CInstStreamPolyToMonoSelective::kTypeId);
    c.Register<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    c.Register<CInstFPOut>(CInstFPOut::kTypeId);
    c.Define(CInstStreamMonoToPoly::kTypeId, {ctMono}, {ctPoly});
    c.Define(CInstStreamToFloat::kTypeId, {ctMono, ctTrigger}, {ctFloat});
    c.Define(PolyBench::kFloatArrayType, {ctMono, ctInt, ctTrigger}, {ctFloatArray});
    c.Define(CInstStreamSamplePos::kTypeId, {}, {ctStream});
    c.Define(PolyBench::kProbeType, {ctFloat}, {});
    c.Register<CInstStreamMonoToPoly>(CInstStreamMonoToPoly::kTypeId);
    c.Register<CInstStreamToFloat>(CInstStreamToFloat::kTypeId);
    c.Register<CInstStreamToFloatArray>(PolyBench::kFloatArrayType);
    c.Register<CInstStreamSamplePos>(CInstStreamSamplePos::kTypeId);
    c.Register<CProbeInst>(PolyBench::kProbeType);
    c.Define(CInstMidiToMultiVoice::kTypeId,
             {ctMidi, ctInt, ctIntArray, ctIntArray, ctIntArray, ctIntArray, ctBoolean, ctBoolean,
              ctBoolean, ctBoolean, ctBoolean},
             {ctVoices});
    c.Define(CInstVoiceFilterLayer::kTypeId,
             {ctVoices, ctIntArray, ctIntArray, ctIntArray, ctIntArray, ctIntArray}, {ctVoices});
    c.Define(PolyBench::kIntArrayType, {}, {ctIntArray});
    c.Define(CInstStreamPolyImpulse::kTypeId, {}, {ctStream});
    c.Register<CInstStreamPolyImpulse>(CInstStreamPolyImpulse::kTypeId);
    c.Register<CInstMidiToMultiVoice>(CInstMidiToMultiVoice::kTypeId);
    c.Register<CInstVoiceFilterLayer>(CInstVoiceFilterLayer::kTypeId);
    c.Register<CValueInst>(PolyBench::kIntArrayType);
    c.Register<CVoiceRecorder>(PolyBench::kRecorderType);
    c.Register<CValueInst>(PolyBench::kBooleanType);
    c.Register<CValueInst>(PolyBench::kIntType);
}

inline PolyBench::PolyBench()
{
    DefinePolyTypes(Catalogue());
}

inline CInstStreamCode* PolyBench::Code(const char* text)
{
    auto* code = Create<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    CMultiLineStateData state;
    state.text = text;
    code->ApplyEditState(state);
    return code;
}

inline CValueInst* PolyBench::Value(int typeId)
{
    return Create<CValueInst>(typeId);
}

inline std::vector<float> PolyBench::Run(CInstFPOut* output, int count)
{
    output->ProcessSamples(0, count, 2);
    Synth().EndOfBlockStep(count);
    const float* left = output->GetLeftBuffer();
    return std::vector<float>(left, left + count);
}

inline void Note(CInst* midi, int status, int data1, int data2)
{
    CMidiMessage message;
    message.InitFields(status, 1, data1, data2);
    midi->L2R_Midi(midi->NextTriggerId(), &message, 0);
}

inline double RisingCrossingFrequency(const std::vector<float>& samples, double rate)
{
    int first = -1;
    int last = -1;
    int count = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++count;
        }
    }
    return count > 1 ? (count - 1) * rate / double(last - first) : 0.0;
}

inline CInstStreamCode* MakeCode(EngineBench& bench, const char* text)
{
    auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    CMultiLineStateData state;
    state.text = text;
    code->ApplyEditState(state);
    return code;
}

inline void MakeEnvelopedPhasor(EngineBench& bench, CInst* voices, const char* phasorText, CInst* output)
{
    auto* envelope = bench.Make<CInstStreamEnvelope>(CInstStreamEnvelope::kTypeId);
    auto* waits = bench.Make<CValueInst>(PolyBench::kBooleanType);
    waits->boolValue = true;
    CInstStreamCode* done = MakeCode(bench, "polyin g; polyboolout d;\r\nd = g == 0;\r\n");
    CInstStreamCode* phasor = MakeCode(bench, phasorText);
    auto* sum = bench.Make<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
    Link(voices, 3, done, 0);
    Link(done, 1, envelope, 0);
    Link(waits, 0, envelope, 1);
    Link(voices, 0, phasor, 0);
    Link(envelope, 0, phasor, 1);
    Link(phasor, 1, sum, 0);
    Link(sum, 0, output, 0);
}
