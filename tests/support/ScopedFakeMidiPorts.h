#pragma once
// The MIDI device layer over the fake port library for one test: the layer's operations
// installed, the ports given, and at the end a fresh empty fake in its place (which closes
// every device the test opened).
#include "devices/midi/MidiDeviceLayer.h"
#include "tests/support/FakeMidiBackend.h"

#include <string>
#include <vector>

class ScopedFakeMidiPorts {
public:
    ScopedFakeMidiPorts(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs)
    {
        InstallMidiDevices();
        auto backend = std::make_unique<FakeMidiBackend>();
        m_control = backend->GetControl();
        for (const std::string& name : inputs)
            m_control.AddInput(name);
        for (const std::string& name : outputs)
            m_control.AddOutput(name);
        MidiDevices_ResetForTests(std::move(backend));
    }
    ~ScopedFakeMidiPorts() { MidiDevices_ResetForTests(std::make_unique<FakeMidiBackend>()); }
    ScopedFakeMidiPorts(const ScopedFakeMidiPorts&) = delete;
    ScopedFakeMidiPorts& operator=(const ScopedFakeMidiPorts&) = delete;

    FakeMidiBackend::Control& Control() { return m_control; }

private:
    FakeMidiBackend::Control m_control;
};
