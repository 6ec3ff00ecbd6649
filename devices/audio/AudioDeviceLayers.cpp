/*
 * Binds the engine's device interface to the process-wide ASIO and DirectSound functions. The
 * calls are forwarded, and the one thing held here is the device state number, shared by everyone
 * who uses the single ProcessLayers object. A separate step gives components the ASIO buffer
 * sizes.
 */
#include "devices/audio/AudioDeviceLayers.h"

#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/DirectSoundLayer.h"
#include "engine/synth/AsioSizeOperations.h"

#include <atomic>

namespace {

class ProcessLayers final : public IAudioDeviceLayers {
public:
    // The acquire load pairs with the release store below, so a thread that sees a new state also
    // sees what was written before it was set.
    int DeviceState() override { return m_state.load(std::memory_order_acquire); }
    void SetDeviceState(int state) override { m_state.store(state, std::memory_order_release); }

    bool OpenAsioDriver(int index) override { return AsioOpenDriver(index, nullptr); }
    bool StartAsio() override { return AsioStart(); }
    void StopAsio() override { AsioStop(); }
    void RestartAsio() override { AsioRestart(); }
    void CloseAsioDriver() override { AsioCloseDriver(); }
    int AsioMinBufferSize() override { return AsioGetMinBufferSize(); }
    int AsioMaxBufferSize() override { return AsioGetMaxBufferSize(); }
    int AsioPreferredBufferSize() override { return AsioGetPreferredBufferSize(); }
    int AsioBufferGranularity() override { return AsioGetBufferGranularity(); }
    bool SetAsioSampleRate(int rate) override { return AsioSetSampleRate(rate); }
    float AsioSampleRate() override { return AsioGetSampleRateF(); }
    // The end points go in before the client, so that once blocks reach a new client, the block
    // callback already finds the end points that belong to it.
    void SetAsioClient(IAudioDeviceClient* client, IAsioInputEndPoint* in, IAsioOutputEndPoint* out) override
    {
        AsioSetActiveEndPoints(in, out);
        AsioSetBlockClient(client);
    }
    IAudioDeviceClient* AsioClient() override { return AsioGetBlockClient(); }
    IAsioInputEndPoint* ActiveAsioIn() override { return AsioGetActiveInput(); }
    IAsioOutputEndPoint* ActiveAsioOut() override { return AsioGetActiveOutput(); }

    // The interface names the output first, DSoundOpen the input; the arguments change places
    // here.
    bool OpenDirectSound(int outputDevice, int inputDevice, int sampleRate) override
    {
        return DSoundOpen(inputDevice, outputDevice, sampleRate);
    }
    void CloseDirectSound() override { DSoundClose(); }
    void PauseDirectSound() override { DSoundPause(); }
    void ResumeDirectSound() override { DSoundResume(); }
    double DirectSoundSampleRate() override { return DSoundGetSampleRate(); }
    void SetDirectSoundClient(IAudioDeviceClient* client) override { DSoundSetBlockClient(client); }
    IAudioDeviceClient* DirectSoundClient() override { return DSoundGetBlockClient(); }

private:
    std::atomic<int> m_state{0};
};

} // namespace

IAudioDeviceLayers& ProcessAudioDeviceLayers()
{
    static auto* layers = new ProcessLayers; // never destroyed: device threads may read it at exit
    return *layers;
}

// The functions ask the driver layer at each call rather than keeping the sizes, so they follow a
// change of driver and give 0 while none is open.
void InstallAsioSizes()
{
    AsioSizeOperations operations;
    operations.preferred = [] { return AsioGetPreferredBufferSize(); };
    operations.minimum = [] { return AsioGetMinBufferSize(); };
    operations.maximum = [] { return AsioGetMaxBufferSize(); };
    operations.granularity = [] { return AsioGetBufferGranularity(); };
    InstallAsioSizeOperations(operations);
}
