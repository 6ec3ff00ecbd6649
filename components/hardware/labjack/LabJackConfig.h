#pragma once
// The user's texts of the U3 components turned into a line or a timer configuration.
// Texts come from schematics: any text gives a configuration, never a fault.
#include "components/hardware/labjack/CLabJackDevice.h"

#include <array>
#include <cstdint>
#include <string>

struct LabJackLineConfig {
    int analogMask = 0;
    int inputMask = CLabJackDevice::kAllInputs;
    std::array<int16_t, CLabJackDevice::kAnalogLines> negative{};
};

// A comma-separated list of tokens applied to current: DIn a digital input, DOn (any
// second letter but I) a digital output, AIn an analog input, AIn-SE, -SP, -VR or -m
// one with that negative channel. No tokens: the model's defaults.
LabJackLineConfig ParseLabJackLineConfig(const std::string& text, const LabJackLineConfig& current,
                                         bool hvVariant);

// "timers,clock,mode,value,mode,value" with the counters and pin offset asked for.
LabJackTimerSetup ParseLabJackTimerConfig(const std::string& text, int counters, int pinOffset);
