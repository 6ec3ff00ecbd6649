#pragma once
// CInstStreamDezip (type 535; 534 is built as 535): smooths the stream at input 0 over the
// time in milliseconds at input 1 (40 when it reads 0). It is a module built from the
// built-in module resource 4005: a glide whose length input is fed by an Int edit box.
// The length in samples, truncated to a multiple of 128, is written into that edit box
// and committed on construction, on attach, on re-joining the engine, when input 1 is
// triggered and when the sample rate changes; the commit sends it to the glide, whose
// code reads it as a value input.
#include "engine/protocol/services/EngineListeners.h"
#include "stream/primitives/CInstCustomPrimitive.h"

class CInstStreamDezip : public CInstCustomPrimitive, public ISampleRateListener {
public:
    static constexpr int kTypeId = 535;
    static constexpr uint16_t kResourceId = 4005;
    // The type of the edit box inside that carries the length.
    static constexpr int kLengthEditTypeId = 29;

    CInstStreamDezip(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamDezip() override;

    CString GetTypeName() override { return "Dezip"; }
    // The module's removal and re-insertion go through these two.
    void Unregister() override;
    void Register() override;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSampleRateChanged() override { UpdateGlideLength(); }

    // The glide length for a time in milliseconds (0 taken as 40) at a sample rate, in
    // single precision as the length has always been computed.
    static int GlideLengthSamples(float milliseconds, float sampleRate);

private:
    void UpdateGlideLength();
};
