#pragma once
// The window's mouse capture asked for on a thread other than our UI thread (a trigger
// from the audio or scheduler thread reaching a capture component). The window belongs to
// the UI thread, so the request is posted there, without allocating or locking, and the
// engine carries it out when it runs. Only the newest request counts, and one the UI thread
// makes itself afterwards supersedes it; a request still posted when its engine goes is
// dropped.
#include "platform/win/UiThread.h"

#include <atomic>
#include <memory>

class CSynth;

class MouseCaptureRequest {
public:
    explicit MouseCaptureRequest(CSynth* synth);
    // Takes the UI lock, so that a posted request running meanwhile finishes first and a
    // later one finds no engine.
    ~MouseCaptureRequest();
    MouseCaptureRequest(const MouseCaptureRequest&) = delete;
    MouseCaptureRequest& operator=(const MouseCaptureRequest&) = delete;

    // Any thread other than the window thread: capture (true) or release (false) later.
    void Post(bool capture);
    // On the window thread, before the engine acts on the capture itself.
    void Supersede();

private:
    enum Wanted : int { kNothing = 0, kCapture = 1, kRelease = 2 };

    // While posted, the UI thread holds the item: self keeps it alive until it has run.
    struct Shared final : UiThreadSignal {
        explicit Shared(CSynth* synth) : synth(synth) {}
        void OnUiThreadSignal() override;

        CSynth* synth; // read and cleared under the UI lock
        std::atomic<int> wanted{kNothing};
        std::atomic<bool> signalled{false};
        std::shared_ptr<Shared> self;
    };

    std::shared_ptr<Shared> m_shared;
};
