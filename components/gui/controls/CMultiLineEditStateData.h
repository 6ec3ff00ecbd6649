#pragma once
// The state a multi-line edit's undo step carries: its text, line markers and first line.
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/CStateData.h"

class CMultiLineEditStateData : public CStateData {
public:
    explicit CMultiLineEditStateData(const CMultiLineStateData& state) : m_state(state) {}
    std::unique_ptr<CStateData> Clone() const override { return std::make_unique<CMultiLineEditStateData>(m_state); }
    const CMultiLineStateData& GetState() const { return m_state; }

private:
    CMultiLineStateData m_state;
};
