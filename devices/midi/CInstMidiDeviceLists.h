#pragma once
// MIDI In Devices (514) and MIDI Out Devices (515): the engine's input or output entries
// as a count, the names and a free flag per entry. The names are those the first list
// component with an engine saw, for the life of the process; the flags follow ownership.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"

#include <vector>

class CInstMidiDeviceListBase : public CInst {
public:
    void OnAttach() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

protected:
    CInstMidiDeviceListBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool inputs);
    // Recomputes the flags; output 2 fires when one changed.
    void RefreshFlags();

private:
    bool ComputeFlags();
    const bool m_inputs;
    std::vector<int> m_free;
};

class CInstMidiInDevices final : public CInstMidiDeviceListBase, public IMidiInputListener {
public:
    CInstMidiInDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiInDevices() override;
    void Unregister() override;
    void Register() override;
    void OnMidiInDevicesChanged() override { RefreshFlags(); }
};

class CInstMidiOutDevices final : public CInstMidiDeviceListBase, public IMidiOutputListener {
public:
    CInstMidiOutDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiOutDevices() override;
    void Unregister() override;
    void Register() override;
    void OnMidiOutDevicesChanged() override { RefreshFlags(); }
};
