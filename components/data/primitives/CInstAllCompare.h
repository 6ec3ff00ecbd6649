#pragma once
// Compares its two inputs by the relation of its type id (=, <, <=, >, >=) and answers a
// Boolean; it passes one trigger per call id and computes at every pull.
#include "components/data/primitives/CInstAllBase.h"
#include "engine/protocol/InstClassEntry.h"

class CInstAllCompare : public CInstAllBase {
public:
    // Its ids: the older ones carry the id of their relation.
    static constexpr InstTypeId kTypeIds[] = {
        {95, 1048},  {208, 1049}, {309, 1049}, {310, 1050}, {311, 1051}, {312, 1052},
        {313, 1048}, {314, 1048}, {315, 1050}, {316, 1051}, {317, 1052}, {1048, 0},
        {1049, 0},   {1050, 0},   {1051, 0},   {1052, 0},
    };

    CInstAllCompare(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0 || index == 1; }

    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    CallId m_lastCallId = CallId(-1);
};
