#pragma once
// The process-wide ASIO and DirectSound layers as the engine's device paths use them. The
// layers live above the engine, so the engine declares what it needs of them here and
// the device library answers it. At most one driver and one stream are open per
// process, whichever engine opened them; the layer also keeps which engine and which
// ASIO end points are the active ones. UI thread only, except the getters of the active
// ASIO end points, which the block callback reads.
class IAudioDeviceClient;
class IAsioInputEndPoint;
class IAsioOutputEndPoint;

class IAudioDeviceLayers {
public:
    // The process-wide device state: 0 none, 1 DirectSound running, 2 ASIO running. Read
    // by the block callbacks too.
    virtual int DeviceState() = 0;
    virtual void SetDeviceState(int state) = 0;

    // ---- ASIO -------------------------------------------------------------------------------
    // Opens the driver (each failure shows its message and leaves none open).
    virtual bool OpenAsioDriver(int index) = 0;
    virtual bool StartAsio() = 0;
    virtual void StopAsio() = 0;
    virtual void RestartAsio() = 0;
    virtual void CloseAsioDriver() = 0;
    // The driver's buffer sizes in frames while one is open, else 0.
    virtual int AsioMinBufferSize() = 0;
    virtual int AsioMaxBufferSize() = 0;
    virtual int AsioPreferredBufferSize() = 0;
    virtual int AsioBufferGranularity() = 0;
    // Only the driver's own rate succeeds; true without a driver.
    virtual bool SetAsioSampleRate(int rate) = 0;
    virtual float AsioSampleRate() = 0;
    // The engine the driver's blocks go to, and the ASIO end points they use (null: none).
    virtual void SetAsioClient(IAudioDeviceClient* client, IAsioInputEndPoint* in, IAsioOutputEndPoint* out) = 0;
    virtual IAudioDeviceClient* AsioClient() = 0;
    virtual IAsioInputEndPoint* ActiveAsioIn() = 0;
    virtual IAsioOutputEndPoint* ActiveAsioOut() = 0;

    // ---- DirectSound --------------------------------------------------------------------
    // Negative ids: the default devices. True when open (also when it already was).
    virtual bool OpenDirectSound(int outputDevice, int inputDevice, int sampleRate) = 0;
    virtual void CloseDirectSound() = 0;
    virtual void PauseDirectSound() = 0;
    virtual void ResumeDirectSound() = 0;
    virtual double DirectSoundSampleRate() = 0; // 0 when closed
    virtual void SetDirectSoundClient(IAudioDeviceClient* client) = 0;
    virtual IAudioDeviceClient* DirectSoundClient() = 0;

protected:
    ~IAudioDeviceLayers() = default;
};
