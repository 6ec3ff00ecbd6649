#pragma once
// The base of a VST 2 plug-in object: it fills the plug-in record the host receives,
// routes the host's dispatcher opcodes, process and parameter calls to the virtual
// operations below, and offers the host calls a plug-in makes. The defaults are what a
// plain plug-in answers: interface version 2400, the sample rate and block size kept,
// mains on as resume and off as suspend, program numbers checked against the program
// count, the category from the instrument flag, and 0 for every opcode not handled.
// A sample rate that is not positive and finite is refused: the previous one stays.
// Nothing thrown by an operation leaves through the record's entries: they answer 0.
//
// Threads: every dispatcher call but processEvents belongs to the host's UI side and runs
// inside the plug-in's host-entry scope (EnterHostEntry .. LeaveHostEntry); processEvents
// and the process calls come on the audio thread and never enter it. The parameter entries
// may come on either and are left to the plug-in.
#include "platform/vst2/Vst2Abi.h"

namespace vst2 {

class EffectBase {
public:
    // Counts below 1 are kept as 1: hosts expect at least one program and parameter.
    EffectBase(HostCallback host, int32_t programs, int32_t parameters);
    virtual ~EffectBase() = default;
    EffectBase(const EffectBase&) = delete;
    EffectBase& operator=(const EffectBase&) = delete;

    Effect* GetEffect() { return &m_effect; }
    static EffectBase* FromEffect(Effect* effect);

    // ---- Record fields ----------------------------------------------------------------
    void SetUniqueId(int32_t id) { m_effect.uniqueID = id; }
    void SetNumInputs(int32_t inputs) { m_effect.numInputs = inputs; }
    void SetNumOutputs(int32_t outputs) { m_effect.numOutputs = outputs; }
    void SetInitialDelay(int32_t samples) { m_effect.initialDelay = samples; }
    void SetFlag(int32_t flag, bool on);
    bool HasFlag(int32_t flag) const { return (m_effect.flags & flag) != 0; }
    float SampleRate() const { return m_sampleRate; }
    int32_t BlockSize() const { return m_blockSize; }
    int32_t NumPrograms() const { return m_effect.numPrograms; }

    // ---- What the host calls (dispatcher defaults) -----------------------------------
    virtual void Open() {}
    virtual void Close() {}
    virtual void Suspend() {}
    virtual void Resume() {}
    virtual void SetSampleRate(float rate) { m_sampleRate = rate; }
    virtual void SetBlockSize(int32_t size) { m_blockSize = size; }
    virtual void ProcessReplacing(float** inputs, float** outputs, int32_t frames) = 0;
    virtual void ProcessAccumulating(float** inputs, float** outputs, int32_t frames) = 0;
    virtual int32_t ProcessEvents(Events*) { return 0; }
    virtual void SetParameter(int32_t, float) {}
    virtual float GetParameter(int32_t) { return 0; }
    virtual bool CanParameterBeAutomated(int32_t) { return false; }
    virtual bool String2Parameter(int32_t, char*) { return false; }
    virtual void GetParameterName(int32_t, char*) {}
    virtual void GetParameterLabel(int32_t, char*) {}
    virtual void GetParameterDisplay(int32_t, char*) {}
    virtual bool GetParameterProperties(int32_t, ParameterProperties*) { return false; }
    virtual int32_t GetProgram() { return 0; }
    virtual void SetProgram(int32_t) {}
    virtual void SetProgramName(char*) {}
    virtual void GetProgramName(char*) {}
    virtual bool GetProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    virtual int32_t GetChunk(void**, bool) { return 0; }
    virtual int32_t SetChunk(void*, int32_t, bool) { return 0; }
    virtual bool GetInputProperties(int32_t, PinProperties*) { return false; }
    virtual bool GetOutputProperties(int32_t, PinProperties*) { return false; }
    virtual bool SetSpeakerArrangement(SpeakerArrangement*, SpeakerArrangement*) { return false; }
    virtual bool GetSpeakerArrangement(SpeakerArrangement**, SpeakerArrangement**) { return false; }
    virtual bool GetEffectName(char*) { return false; }
    virtual bool GetVendorString(char*) { return false; }
    virtual bool GetProductString(char*) { return false; }
    virtual int32_t GetVendorVersion() { return 0; }
    virtual int32_t CanDo(char*) { return 0; }
    // The editor: rect receives a pointer to the editor's size, which stays valid until
    // the next call; parent is the host's window. An object without an editor answers false.
    virtual bool EditGetRect(Rect**) { return false; }
    virtual bool EditOpen(void*) { return false; }
    virtual void EditClose() {}
    virtual void EditIdle() {}
    // Every dispatcher call comes here first, before its opcode is handled.
    virtual void BeforeDispatch() {}
    // Around every dispatcher call of the host's UI side; for close, around Close, and the
    // object is deleted after the scope. A host that calls again from inside one of our
    // calls enters again, nested.
    virtual void EnterHostEntry() {}
    virtual void LeaveHostEntry() {}

protected:
    // ---- Calls to the host --------------------------------------------------------------
    Intptr CallHost(int32_t opcode, int32_t index = 0, Intptr value = 0, void* ptr = nullptr,
                    float opt = 0) const;
    int32_t HostVersion() const { return int32_t(CallHost(audioMasterVersion)); }
    // The host's transport with the fields of filter asked for; null when it gives none.
    TimeInfo* GetTimeInfo(int32_t filter) const;
    int32_t GetCurrentProcessLevel() const;
    bool SendEventsToHost(Events* events) const;
    // Sets the parameter as the host would and tells the host of it.
    void SetParameterAutomated(int32_t index, float value);
    void BeginEdit(int32_t index) const { CallHost(audioMasterBeginEdit, index); }
    void EndEdit(int32_t index) const { CallHost(audioMasterEndEdit, index); }
    void UpdateDisplay() const { CallHost(audioMasterUpdateDisplay); }
    void IoChanged() const { CallHost(audioMasterIOChanged); }
    // Asks the host to give the editor's window this size; false when it will not.
    bool SizeWindow(int32_t width, int32_t height) const { return CallHost(audioMasterSizeWindow, width, height) != 0; }
    // The host's texts into buffers of 64 bytes, zero-filled first and always terminated.
    void GetHostProductString(char (&text)[kVstMaxProductStrLen]) const;
    void GetHostVendorString(char (&text)[kVstMaxVendorStrLen]) const;
    int32_t GetHostVendorVersion() const { return int32_t(CallHost(audioMasterGetVendorVersion)); }
    int32_t CanHostDo(const char* text) const;

private:
    Intptr Dispatch(int32_t opcode, int32_t index, Intptr value, void* ptr, float opt);
    static Intptr DispatchHostEntry(EffectBase& self, int32_t opcode, int32_t index, Intptr value,
                                    void* ptr, float opt);
    Intptr EditRect(Rect** rect);
    Intptr DispatchProgram(int32_t opcode, int32_t index, Intptr value, void* ptr);
    Intptr DispatchParameter(int32_t opcode, int32_t index, Intptr value, void* ptr);
    Intptr DispatchQuery(int32_t opcode, int32_t index, Intptr value, void* ptr, bool& handled);

    static Intptr DispatcherEntry(Effect* e, int32_t opcode, int32_t index, Intptr value, void* ptr,
                                  float opt);
    static void ProcessEntry(Effect* e, float** inputs, float** outputs, int32_t frames);
    static void ProcessReplacingEntry(Effect* e, float** inputs, float** outputs, int32_t frames);
    static void SetParameterEntry(Effect* e, int32_t index, float value);
    static float GetParameterEntry(Effect* e, int32_t index);

    HostCallback m_host;
    Effect m_effect{};
    float m_sampleRate = 44100.0f;
    int32_t m_blockSize = 1024;
};

} // namespace vst2
