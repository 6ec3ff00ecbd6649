#pragma once
// The audio device lists as values: Audio Devices (545) gives the engine's playback
// devices (its DirectSound output's rows, then the ASIO drivers), DS In Devices (1061)
// its capture devices, each as a count and the names; Audio In Outs (1162) the channel
// names of the selected devices. Each keeps its own list, rebuilt on the UI side when
// asked and when the engine's device end points change, and read as it stands elsewhere.
#include "devices/audio/CInstAudioDeviceListener.h"

#include <vector>

// A count on output 0 and the names on output 1.
class CInstAudioDeviceNames : public CInstAudioDeviceListener {
public:
    int R2L_GetInt(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void OnAttach() override;
    void OnAudioDevicesChanged() override;

protected:
    CInstAudioDeviceNames(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // The names as the engine's end points give them now.
    virtual std::vector<CString> ListNames(IEngineServices& engine) = 0;
    void Rebuild();

private:
    std::vector<CString> m_names;
};

class CInstAudioDevices final : public CInstAudioDeviceNames {
public:
    CInstAudioDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;

protected:
    std::vector<CString> ListNames(IEngineServices& engine) override;
};

class CInstDSInDevices final : public CInstAudioDeviceNames {
public:
    CInstDSInDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;

protected:
    std::vector<CString> ListNames(IEngineServices& engine) override;
};

// Input channel names on output 0, output channel names on output 1.
class CInstAudioInOuts final : public CInstAudioDeviceListener {
public:
    CInstAudioInOuts(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;

    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void OnAttach() override;
    void OnAudioStateChanged() override;

private:
    void Rebuild();
    std::vector<CString> m_inputs;
    std::vector<CString> m_outputs;
};
