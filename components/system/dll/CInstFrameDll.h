#pragma once
// CInstFrameDll (type 1069): runs a function of a user's shared library over the samples
// of every Ruby Frame that reaches input 0 and sends the processed Frame from output 0.
// Inputs: 0 the Frame (a Value), 1 the library's path, 2 the function's name, 3 the
// parameters (a FloatArray). The function has the form
//     void FrameFunction(int32_t count, float* samples, int32_t parameterCount, float* parameters)
// and changes the samples in place; without the library or the function the frame passes
// unchanged.
//
// The library is loaded through the engine registry and the function looked up when the
// component attaches and when the path or the name changes, never per frame: a frame may
// arrive on the audio thread. A change that arrives on the audio thread (or the
// scheduler's timer path) drops the function there and leaves reading the texts and
// loading to the UI thread; until it is done, frames pass unchanged. The registry lets the exported executable and the plug-ins
// load only a path their schematic stored (loading runs a library's constructors, so a
// path computed at run time could run any file's code in the host); the editor loads what
// the user names. When another component releases the library in the editor, the
// function is dropped before the library is freed.
//
// Frames belong to the interpreter thread: a job copies the incoming samples into a buffer
// of the component's own, the function runs over that buffer on the calling thread under
// the component's lock, and a job copies the result into the Frame the component holds
// before that Frame leaves in a pooled value event. A frame that the busy interpreter
// does not take is dropped and counted.
#include "components/system/dll/HeldFrame.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"
#include "engine/synth/IUserLibraryClient.h"
#include "platform/mfc/CMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CEngineRegistry;

class CInstFrameDll : public CInst, public IUserLibraryClient, private IUiThreadRequestOwner {
public:
    static constexpr int kTypeId = 1069;
    using FrameFunction = void (*)(int32_t count, float* samples, int32_t parameterCount, float* parameters);

    CInstFrameDll(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstFrameDll() override;

    // Path, function name, parameter count and the parameters' bits. A negative count, or
    // one the bytes left cannot hold, fails the load and changes nothing.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void OnRemove() override;
    void OnReinsert() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void T_Event(CTimedEventBase* event, int16_t input) override;

    bool HasFunction();
    // Frames dropped: the copy job or a value event was still under way, or the
    // interpreter did not take a job.
    int64_t CountMissedFrames() const;

    CString GetLibraryPath() const override;
    void ResetOutputs() override;

private:
    // The path (1) or the name (2) from its input; true when it changed.
    bool ReadText(CallId id, int16_t input);
    // The texts of the inputs the audio thread saw change, then the function of them.
    void RunUiRequest() override;
    // Asks the registry for the function of the path and name, outside the lock (a
    // release holds the registry's lock and then takes this one).
    void ResolveFunction();
    void ReadParameters(CallId id);
    // The function over the copy's samples, under the lock; nothing without one.
    void CallFunction(HeldFrame::Copy& copy);

    std::unique_ptr<HeldFrame> m_held;
    std::vector<float> m_parameters;
    CString m_path;
    CString m_name;
    mutable CMutex m_lock; // the parameters, the path, the name and the function
    CEngineRegistry* m_registry = nullptr;
    FrameFunction m_function = nullptr;
    // Bit i: input i changed on the audio thread, not read yet.
    std::atomic<unsigned> m_changedInputs{0};
    // Components are removed and destroyed on the UI side only; the work reads the inputs
    // under the engine lock, which engine teardown holds while it destroys them.
    UiThreadRequest m_request{this, UiThreadRequest::Guard::UiLock};
};
