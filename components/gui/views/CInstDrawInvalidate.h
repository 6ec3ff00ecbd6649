#pragma once
// The redraw request components of front panels. CInstDrawInvalidate repaints the whole
// view it hangs on when triggered, CInstDrawInvalidateArea an area of it. With the
// immediate input set a trigger repaints at once; otherwise the redraw base decides
// (at once, at the next tick while the triggering thread delivers host input, or not at
// all while repaints are suspended). The area variant deferred repaints the union of the
// area at trigger time and at tick time, so a moving object is repainted where it was
// and where it is.
#include "engine/events/CInstDrawRedraw.h"

#include <atomic>
#include <mutex>

// What both have in common: the trigger input, and the immediate input, read when the
// component attaches, when its links change and when a trigger reaches it.
template <int16_t TriggerInput, int16_t ImmediateInput>
class CInstRedrawRequest : public CInstDrawRedraw {
public:
    using CInstDrawRedraw::CInstDrawRedraw;

    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

protected:
    // The trigger input fired.
    virtual void OnTrigger(CallId id) = 0;
    bool IsImmediate() const { return m_immediate.load(); }

private:
    void ReadImmediate(CallId id);
    std::atomic<bool> m_immediate{false};
};

class CInstDrawInvalidate : public CInstRedrawRequest<1, 2> {
public:
    using CInstRedrawRequest::CInstRedrawRequest;
    void RedrawNow() override;

private:
    void OnTrigger(CallId id) override;
};

class CInstDrawInvalidateArea : public CInstRedrawRequest<2, 3> {
public:
    using CInstRedrawRequest::CInstRedrawRequest;
    void RedrawNow() override;

private:
    static constexpr int16_t kAreaInput = 1;

    void OnTrigger(CallId id) override;
    // The area as the view input gives it with that call id, or false without one.
    bool PullArea(CallId id, Gdiplus::RectF* area);
    // The area the next redraw sends: the stored one, united with current when one is
    // stored, else current.
    Gdiplus::RectF TakeRedrawArea(const Gdiplus::RectF* current);

    // The area stored at a deferred trigger. Triggers write it on their thread and the
    // tick reads it on the UI thread: the mutex is held only while the floats are copied.
    std::mutex m_areaMutex;
    Gdiplus::RectF m_storedArea;
    bool m_areaStored = false;
};

extern template class CInstRedrawRequest<1, 2>;
extern template class CInstRedrawRequest<2, 3>;
