#pragma once
// The alarm box component (type 604): connects the box, sends its 16 output bits, outputs
// its 16 input bits and 8 values, polled every 10 ms on the UI thread. While the box is
// open it fires its box-number output on every tick, which steps the text-message
// components linked to it. The box stands in the process's box list while connected.
#include "components/hardware/alarmbox/CEmacsysDevice.h"
#include "engine/events/CInstIOComponentBase.h"

#include <array>
#include <cstdint>
#include <memory>

class CInstEmacsys : public CInstIOComponentTickerBase {
public:
    CInstEmacsys(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstEmacsys() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

    void Connect();
    void UpdateOutputs();
    CEmacsysDevice& Box() { return *m_box; }
    uint16_t OutputMask() const { return m_mask; }

private:
    void Fire(int output);
    bool InputState(int input);
    void LeaveList();

    std::shared_ptr<CEmacsysDevice> m_box;
    int m_number = 0;
    bool m_shownOpen = false;
    std::array<bool, CEmacsysDevice::kInputCount> m_shownInputs{};
    std::array<int, CEmacsysDevice::kValueCount> m_shownValues{};
    uint16_t m_mask = 0;
};
