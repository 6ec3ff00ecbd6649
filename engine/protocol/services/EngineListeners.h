#pragma once
// The listener interfaces through which components hear of engine-wide events. Each is an
// additional base of a component: it keeps the engine it was built with (null: it
// registers nowhere and is never told), and Register / Unregister enter it in or take it
// out of that engine's list, where it stands at most once. A component registers in its
// constructor and in its Register operation, and unregisters in its Unregister operation
// and its destructor, so it is listed exactly while it is part of the schematic. All of
// this runs on the UI thread; the lists have no lock. (The about-to-close and
// main-sound-process listeners live with the stream components that use them.)
class CSynth;
class CMidiMessage;

class EngineListenerBase {
public:
    explicit EngineListenerBase(CSynth* synth) : m_listenerSynth(synth) {}
    EngineListenerBase(const EngineListenerBase&) = delete;
    EngineListenerBase& operator=(const EngineListenerBase&) = delete;

    CSynth* GetListenerSynth() const { return m_listenerSynth; }

protected:
    ~EngineListenerBase() = default;

private:
    CSynth* m_listenerSynth;
};

class IAudioDeviceListener : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~IAudioDeviceListener() = default;
    // End-point components of audio devices were built, registered or unregistered.
    virtual void OnAudioDevicesChanged() {}
    // An audio device was opened or closed.
    virtual void OnAudioStateChanged() {}
    void Register();
    void Unregister();
};

class ISampleRateListener : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~ISampleRateListener() = default;
    virtual void OnSampleRateChanged() {}
    void Register();
    void Unregister();
};

class IMidiInputListener : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~IMidiInputListener() = default;
    // On the MIDI device's thread: a message of a device this listener owns. Implementations
    // only post it to the scheduler as a timed event.
    virtual void OnMidiIn(CMidiMessage*) {}
    virtual void OnMidiInDevicesChanged() {}
    // The listener asks for device entry index.
    virtual void OpenMidiInDevice(int) {}
    // The engine could not re-open entry index for this listener.
    virtual void OnMidiInDeviceClosed(int) {}
    void Register();
    void Unregister();
};

class IMidiOutputListener : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~IMidiOutputListener() = default;
    virtual void OnMidiOutDevicesChanged() {}
    virtual void OpenMidiOutDevice(int) {}
    virtual void OnMidiOutDeviceClosed(int) {}
    void Register();
    void Unregister();
};

class IPreCompileListener : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~IPreCompileListener() = default;
    // Before the recompile the engine is about to start.
    virtual void OnPreCompile() {}
    void Register();
    void Unregister();
};

class IAfterLoadListener : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~IAfterLoadListener() = default;
    // The schematic is loaded and compiled.
    virtual void OnAfterLoad() {}
    void Register();
    void Unregister();
};

// A component that runs a worker thread of its own: the engine stops every listed worker
// before it takes the engine lock to delete the schematic, so that no join waits on a
// worker that needs that lock.
class IWorkerThreadOwner : public EngineListenerBase {
public:
    using EngineListenerBase::EngineListenerBase;
    virtual ~IWorkerThreadOwner() = default;
    // Stops and joins the worker; a fire under way finishes, pending ones are dropped.
    virtual void StopWorkerThread() {}
    void Register();
    void Unregister();
};
