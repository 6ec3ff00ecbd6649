#pragma once
// CInstStreamAsioIn (type 158): the ASIO driver's input channels as Mono outputs, one
// per channel of the selected driver. Its face lists the drivers; selecting a row opens
// that driver through the engine. Each ASIO block is copied into its channel buffers
// before the block renders, and its code (assembled once per process) copies sample
// [counter] of every channel into all four lanes of that channel's output.
//
// Its outputs follow the open driver's channel count, never dropping a linked one
// (AsioChannelConnectors.h); the stored count makes them before a driver is known.
#include "devices/audio/AsioChannelBuffers.h"
#include "devices/audio/AsioChannelConnectors.h"
#include "devices/audio/CInstAudioDeviceSelector.h"
#include "devices/code/DeviceInputCode.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"

class CInstStreamAsioIn final : public CInstAudioDeviceSelector, public IAsioInputEndPoint {
public:
    static constexpr int kTypeId = 158;

    CInstStreamAsioIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamAsioIn() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;

    // ---- What the engine's ASIO path calls -----------------------------------------------
    // Selects the driver's row without opening anything, then follows its channels.
    int SelectedDriver() const override { return GetSelectedIndex(); }
    void SetDriverIndex(int index) override;
    // The selection is cleared and the channel buffers silenced.
    void CloseDevice() override;
    // At the start of each ASIO block, on the driver's thread.
    void CopyInputBuffers(const float* const* inputs, int frames, int channelCount) override;
    // The outputs follow the open driver's input channels (none while no driver is open).
    void RefreshChannels();

    // ---- The selector -----------------------------------------------------------------------
    void SelectOption(int row, bool byUser) override;
    void DeselectOption(int row) override;
    int GetRequiredRows() override;

protected:
    bool HasPanelButton() const override { return true; }
    void PressPanelButton() override;

public:

    // ---- CInst ----------------------------------------------------------------------------
    // After the selector's fields, the number of outputs (0 to 32).
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void UpdateOutputProperties(int16_t output) override;
    void Register() override;
    void Unregister() override;

    // ---- The compile walks ------------------------------------------------------------------
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    // Output i's slot inside the "outs" array; 0 beyond the 32 channels.
    int R2L_GetOffset(CallId id, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength,
                     int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;

    const AsioChannelBuffers& Buffers() const { return m_buffers; }
    int32_t GetOutputsByteSize() const { return m_outputsByteSize; }
    const CCodeImage* GetCodeImage() const { return m_code.Image(); }

private:
    void JoinEngineSlot();
    void RefreshIfSelected();

    // What the compiled code reads through the addresses bound into its image.
    AsioChannelBuffers m_buffers;
    int32_t m_outputsByteSize = 0;
    AsioChannelConnectors<CConnectorOut> m_channels;
    DeviceInputCode m_code{this};
    int m_outsOffset = 0;
};
