#pragma once
// How the engine calls back into the plug-in shell that owns it: the plug-in's version,
// muting around program changes, host parameter edits (the host sees index | 0x8000),
// MIDI for the host and latency changes. The engine may call it on any thread.
class CMidiMessage;

class IVstPlugin {
public:
    virtual ~IVstPlugin() = default;

    virtual int GetPluginVersion() = 0;
    virtual void Reserved() = 0;
    virtual void Unmute() = 0;
    virtual void Mute() = 0;
    virtual void ProgramChanged() = 0;
    virtual void ResizeEditor() = 0;
    virtual void SetEditing(int index, bool begin) = 0;
    virtual void PerformEdit(int index, float value) = 0;
    virtual void SendMidi(CMidiMessage* message) = 0;
    virtual void SetLatency(int samples) = 0;
};

// The owner every engine is created with; the plug-in object answers its operations with
// nothing.
class SynthOwnerInterface {
public:
    virtual ~SynthOwnerInterface() = default;

    // The schematic has unsaved changes (or no longer has).
    virtual void SetRunFlag(bool flag) = 0;
    virtual void* OwnerQuery() = 0;
    virtual void OwnerRefresh() = 0;
};
