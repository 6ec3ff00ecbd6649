#pragma once
// The four components that stand for the host's buses in the top module, as the engine
// drives them. The components live above the engine (they are stream components), so
// the engine knows them only through these interfaces and never needs their classes to
// compile or link.
class CInst;
class CConnectorIn;
class CConnectorOut;
class IAudioOutputProcessing;
class CMidiMessage;

class IHostEndPoint {
public:
    virtual CInst* AsInst() = 0;

protected:
    ~IHostEndPoint() = default;
};

// The host's audio input channels: one output per channel.
class IPluginAudioInput : public IHostEndPoint {
public:
    // Appends a channel's output; null without an engine.
    virtual CConnectorOut* AddOutput() = 0;
    // The host's input channels for count samples from first; on the audio thread under
    // the engine lock, allocating nothing.
    virtual void SetInputBuffers(float** buffers, int first, int count) = 0;
    // How many of the host's channels are copied from now on (a host may hand fewer
    // buffers than there are outputs); under the engine lock.
    virtual void SetHostChannelCount(int channels) = 0;

protected:
    ~IPluginAudioInput() = default;
};

// The plug-in's audio output to the host: one input per channel.
class IPluginAudioOutput : public IHostEndPoint {
public:
    virtual CConnectorIn* AddInput() = 0;
    // The host's buffers of the next run of samples, how many there are, and whether
    // samples replace (write) or add to what they hold. Under the engine lock.
    virtual void SetHostOutputs(float** buffers, int channelCount, bool write) = 0;
    virtual IAudioOutputProcessing* AsProcessing() = 0;

protected:
    ~IPluginAudioOutput() = default;
};

// The host's MIDI input to the schematic.
class IHostMidiInput : public IHostEndPoint {
public:
    // On the audio thread: queues the message at its offset in the block.
    virtual void ReceiveMidi(const CMidiMessage& message) = 0;

protected:
    ~IHostMidiInput() = default;
};

// The schematic's MIDI output to the host.
class IHostMidiOutput : public IHostEndPoint {
protected:
    ~IHostMidiOutput() = default;
};
