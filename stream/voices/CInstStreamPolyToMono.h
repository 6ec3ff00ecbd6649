#pragma once
// The poly-to-mono variants: each adds only its mono code text, its extra input and, for
// the hop variant, the hop mask. Sum (type 8, packed 1173), hop (1165, packed 1176),
// maximum (1113, packed 1175), minimum (1112, packed 1174) and selective (1177). The
// packed variants keep one lane per voice position instead of combining the lanes.
#include "stream/voices/CInstStreamPolyToMonoBase.h"

#include <string>

class CInstStreamPolyToMono : public CInstStreamPolyToMonoBase {
public:
    static constexpr int kTypeId = 8;
    static constexpr int kPackedTypeId = 1173;
    CInstStreamPolyToMono(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    // The mono code of every variant, for an assembler target (1 = 32-bit x86, 2 = x86-64).
    enum CodeVariant {
        kSum, kPackedSum, kHop, kPackedHop, kMaximum, kPackedMaximum, kMinimum, kPackedMinimum,
        kSelective
    };
    static std::string CodeText(int variant, int target);
};

class CInstStreamPolyToMonoHop : public CInstStreamPolyToMonoBase {
public:
    static constexpr int kTypeId = 1165;
    static constexpr int kPackedTypeId = 1176;
    CInstStreamPolyToMonoHop(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                             int16_t y);
    void L2R_TriggerId(CallId id, int16_t input) override;
    int32_t GetHopMask() const { return m_hopMask; }
    // The mask of a hop size: the smallest power of two at least n, less one, at most 4095.
    static int32_t HopMaskOf(int hopSize);

protected:
    void BindHopMask(CCodeImage& image) override;

private:
    int32_t m_hopMask = 0;
};

class CInstStreamPolyToMonoMax : public CInstStreamPolyToMonoBase {
public:
    static constexpr int kTypeId = 1113;
    static constexpr int kPackedTypeId = 1175;
    CInstStreamPolyToMonoMax(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                             int16_t y);
};

class CInstStreamPolyToMonoMin : public CInstStreamPolyToMonoBase {
public:
    static constexpr int kTypeId = 1112;
    static constexpr int kPackedTypeId = 1174;
    CInstStreamPolyToMonoMin(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                             int16_t y);
};

class CInstStreamPolyToMonoSelective : public CInstStreamPolyToMonoBase {
public:
    static constexpr int kTypeId = 1177;
    CInstStreamPolyToMonoSelective(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y);
    void OnAttach() override;

protected:
    void BindExtraInputs(CallId id) override;
    bool ForwardsThroughSecondInput() const override { return true; }
};
