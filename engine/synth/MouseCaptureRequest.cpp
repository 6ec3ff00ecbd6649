#include "engine/synth/MouseCaptureRequest.h"

#include "engine/synth/CSynth.h"
#include "platform/win/UiLock.h"

MouseCaptureRequest::MouseCaptureRequest(CSynth* synth) : m_shared(std::make_shared<Shared>(synth)) {}

MouseCaptureRequest::~MouseCaptureRequest()
{
    UiLockGuard ui;
    m_shared->synth = nullptr;
}

void MouseCaptureRequest::Post(bool capture)
{
    Shared& shared = *m_shared;
    shared.wanted.store(capture ? kCapture : kRelease, std::memory_order_release);
    if (!shared.signalled.exchange(true, std::memory_order_acq_rel)) {
        shared.self = m_shared; // a count, not an allocation
        PostToUiThread(shared);
    }
}

void MouseCaptureRequest::Supersede() { m_shared->wanted.store(kNothing, std::memory_order_release); }

void MouseCaptureRequest::Shared::OnUiThreadSignal()
{
    // Released on return: this may be the last hold of the shared state.
    const std::shared_ptr<Shared> keep = std::move(self);
    signalled.store(false, std::memory_order_release);
    const int asked = wanted.exchange(kNothing, std::memory_order_acq_rel);
    if (!synth || asked == kNothing)
        return;
    if (asked == kCapture)
        synth->SetMouseCapture();
    else
        synth->ReleaseMouseCapture();
}
