#pragma once
// Float arrays between the time and frequency domains: a complex spectrum travels as two
// arrays of equal length (real and imaginary, or magnitude and phase). The four pair
// components act on a trigger at input 2, keep their last results and save them; the
// decibel converter recomputes on every trigger and saves nothing.
#include "engine/protocol/CInst.h"

#include <vector>

// Pulls both arrays (a missing one counts as empty), pads the shorter with zeros and
// hands them to Compute; output 0 answers the first result, output 1 the second.
class CSpectralPair : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

protected:
    // Turns the two padded inputs into the two results in place; false keeps the last
    // results and fires nothing.
    virtual bool Compute(std::vector<float>& first, std::vector<float>& second) = 0;
    // Fires the outputs once the results are installed.
    virtual void FireResults(CallId id) = 0;

private:
    std::vector<float> m_first;
    std::vector<float> m_second;
};

// The leading power-of-two part of the arrays is transformed in double precision;
// elements past it keep their input values. Nothing fires when both inputs are empty.
class CSpectralTransform : public CSpectralPair {
public:
    using CSpectralPair::CSpectralPair;

protected:
    bool Transform(int16_t direction, std::vector<float>& real, std::vector<float>& imaginary);
    void FireResults(CallId id) override;
};

// Forward, divided by the length: bin 0 is the mean.
class CInstFloatArrayFFT final : public CSpectralTransform {
public:
    using CSpectralTransform::CSpectralTransform;

private:
    bool Compute(std::vector<float>& re, std::vector<float>& im) override { return Transform(1, re, im); }
};

// Inverse, unscaled.
class CInstFloatArrayIFFT final : public CSpectralTransform {
public:
    using CSpectralTransform::CSpectralTransform;

private:
    bool Compute(std::vector<float>& re, std::vector<float>& im) override { return Transform(-1, re, im); }
};

// The element-by-element conversions fire both outputs with the renewed call id, also
// for empty inputs.
class CSpectralConversion : public CSpectralPair {
public:
    using CSpectralPair::CSpectralPair;

protected:
    void FireResults(CallId id) override;
};

// Real and imaginary parts to magnitude and phase (-pi to pi).
class CInstFloatArrayToMagPhase final : public CSpectralConversion {
public:
    using CSpectralConversion::CSpectralConversion;

private:
    bool Compute(std::vector<float>& first, std::vector<float>& second) override;
};

// Magnitude and phase to real and imaginary parts.
class CInstFloatArrayFromMagPhase final : public CSpectralConversion {
public:
    using CSpectralConversion::CSpectralConversion;

private:
    bool Compute(std::vector<float>& first, std::vector<float>& second) override;
};

// 20 log10 of every element, with no floor: 0 gives minus infinity, a negative value NaN.
class CInstFloatArrayDecibel final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }

private:
    std::vector<float> m_values;
};
