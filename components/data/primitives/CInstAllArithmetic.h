#pragma once
// The two-operand arithmetic components: each serves its registered type id and the older
// single-type ids of the same operation, presetting and fixing the operand types those
// implied, and always carries the registered id, so a schematic saved again stores it.
#include "components/data/primitives/CInstAllMaths.h"

class CInstAllAdd final : public CInstAllMathsOf<CInstAllAdd> {
public:
    CInstAllAdd(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override { return a + b; }
    int IntOp(int a, int b, bool, bool) override;
    CString StringOp2(const CString& a, const CString& b, bool, bool) override { return a + b; }
};

class CInstAllSubtract final : public CInstAllMathsOf<CInstAllSubtract> {
public:
    CInstAllSubtract(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override { return a - b; }
    int IntOp(int a, int b, bool, bool) override;
};

class CInstAllMultiply final : public CInstAllMathsOf<CInstAllMultiply> {
public:
    CInstAllMultiply(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override { return a * b; }
    int IntOp(int a, int b, bool, bool) override;
};

// Older schematics made under id 174 settle the divider's types from its links when it is
// attached, and their load reads nothing.
class CInstAllDivide final : public CInstAllMathsOf<CInstAllDivide> {
public:
    CInstAllDivide(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override;
    int IntOp(int a, int b, bool, bool) override;
    void OnAttach() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    bool m_adaptOnAttach = false;
};

class CInstAllModulo final : public CInstAllMathsOf<CInstAllModulo> {
public:
    CInstAllModulo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override;
    int IntOp(int a, int b, bool, bool) override;
};

// Past the end of the shorter array the longer one's elements pass unchanged.
class CInstAllMax final : public CInstAllMathsOf<CInstAllMax> {
public:
    CInstAllMax(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool aPresent, bool bPresent) override;
    int IntOp(int a, int b, bool aPresent, bool bPresent) override;
};

class CInstAllMin final : public CInstAllMathsOf<CInstAllMin> {
public:
    CInstAllMin(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool aPresent, bool bPresent) override;
    int IntOp(int a, int b, bool aPresent, bool bPresent) override;
};

// The angle of the point (x = A, y = B).
class CInstAllAtan2 final : public CInstAllMathsOf<CInstAllAtan2> {
public:
    CInstAllAtan2(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override;
};

class CInstAllHypot final : public CInstAllMathsOf<CInstAllHypot> {
public:
    CInstAllHypot(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    float FloatOp(float a, float b, bool, bool) override;
};
