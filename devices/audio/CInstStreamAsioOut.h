#pragma once
// CInstStreamAsioOut (type 160): the ASIO driver's output channels as Mono inputs, one
// per channel of the selected driver, and the audio output end point that runs the
// schematic's code for every sample of an ASIO block. Lane 0 of each input goes into
// that channel's buffer; the engine's block routine copies the buffers to the driver.
// Its String output carries the listing of the compiled code.
//
// Its inputs follow the open driver's channel count, never dropping a linked one
// (AsioChannelConnectors.h); the stored count makes them before a driver is known.
#include "devices/audio/AsioChannelBuffers.h"
#include "devices/audio/AsioChannelConnectors.h"
#include "devices/audio/CInstAudioDeviceOutput.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"

#include <array>

class CInstStreamAsioOut final : public CInstAudioDeviceOutput, public IAsioOutputEndPoint {
public:
    static constexpr int kTypeId = 160;

    CInstStreamAsioOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Clears the engine's reference under the engine lock.
    ~CInstStreamAsioOut() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;

    // ---- What the engine's ASIO path calls -----------------------------------------------
    // Selects the driver's row without opening anything, then follows its channels.
    int SelectedDriver() const override { return GetSelectedIndex(); }
    void SetDriverIndex(int index) override;
    void CloseDevice() override;
    IAudioOutputProcessing* Processing() override { return this; }
    void TriggerFirstOutput(CallId id) override { SendListingTrigger(id); }
    // After each ASIO block: min(channels, 32) channel buffers, frames floats each.
    void CopyOutputBuffers(float* const* outputs, int channelCount, int frames) const override;
    void RefreshChannels();

    // ---- The selector -----------------------------------------------------------------------
    // Refused in the hosts' own run modes (4 and 5); every request, accepted or not, sends
    // the listing's trigger.
    void SelectOption(int row, bool byUser) override;
    void DeselectOption(int row) override;
    int GetRequiredRows() override;

protected:
    bool HasPanelButton() const override { return true; }
    void PressPanelButton() override;

public:

    // ---- IAudioOutputProcessing -----------------------------------------------------------
    // The base compile, then the value address of each of the first 32 inputs.
    void Compile(CallId id) override;
    // The channel buffers silenced, the base recompile, then the listing's trigger.
    void Recompile() override;
    void WriteOutputSample(int index, int channelCount) override;
    // Plain copies into the driver's buffers while the run lies inside them.
    bool PlanOutputRun(int first, int count, int channelCount, OutputRunPlan& plan) override;

    // ---- CInst ----------------------------------------------------------------------------
    // After the selector's fields, the number of inputs (0 to 32).
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    void Register() override;
    void Unregister() override;

    const AsioChannelBuffers& Buffers() const { return m_buffers; }

private:
    void RefreshIfSelected();

    AsioChannelBuffers m_buffers;
    std::array<const float*, kAsioMaxChannelConnectors> m_channelPointers{}; // null: left as it is
    AsioChannelConnectors<CConnectorIn> m_channels;
};
