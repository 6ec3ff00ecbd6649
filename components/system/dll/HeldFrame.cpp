/*
 * Keeps one Ruby Frame alive for a component and moves samples between Frames and a native buffer.
 * Make obtains the Frame's handle from the Ruby host, and Take lends the single copy job out as a
 * Copy. Through that Copy, Receive fills the buffer from an incoming value, and SendOn writes the
 * buffer into the held Frame and posts it in a pooled event.
 */
#include "components/system/dll/HeldFrame.h"

#include "base/COptions.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/protocol/services/EngineServices.h"
#include "ruby/events/CBridgeEventPool.h"

#include <utility>

namespace {

// The host's value kind of an empty Frame.
constexpr int16_t kFrameKind = 2;

} // namespace

std::unique_ptr<HeldFrame> HeldFrame::Make(CInst* owner, CSynth* synth)
{
    if (!EngineServicesOf(synth) || !GetOptions().rubyInterpreterOn)
        return nullptr;
    GetRubyHost().Start();
    const int32_t handle = GetRubyHost().CreateGlobalValue(kFrameKind);
    if (handle == CRubyHost::kNoGlobalValue)
        return nullptr;
    return std::make_unique<HeldFrame>(owner, handle);
}

HeldFrame::HeldFrame(CInst* owner, int32_t handle)
    : HeldFrame(owner, handle, std::make_shared<CTimedEventFrameDllCopy>(handle))
{
}

// m_job is declared before m_slot, so the raw pointer is read while job still owns the object; the
// other order would store null.
HeldFrame::HeldFrame(CInst* owner, int32_t handle, std::shared_ptr<CTimedEventFrameDllCopy> job)
    : m_handle(handle), m_job(job.get()), m_slot(std::move(job)),
      m_events(CBridgeEventPool::Make(owner, CBridgeEventPool::kNoFrame, false))
{
}

HeldFrame::~HeldFrame()
{
    GetRubyHost().FreeGlobalValue(m_handle);
}

HeldFrame::Copy HeldFrame::Take()
{
    std::shared_ptr<CTimedEventFrameDllCopy> job = m_slot.Take();
    if (!job) {
        CountMiss();
        return Copy();
    }
    return Copy(this, std::move(job));
}

int64_t HeldFrame::CountMissed() const
{
    return m_missed.load(std::memory_order_relaxed) + m_events->CountMissedPosts();
}

HeldFrame::Copy::Copy(HeldFrame* owner, std::shared_ptr<CTimedEventFrameDllCopy> job)
    : m_owner(owner), m_job(std::move(job))
{
}

HeldFrame::Copy::Copy(Copy&& other) noexcept : m_owner(other.m_owner), m_job(std::move(other.m_job))
{
    // The moved-from Copy has no job left, so its destructor gives nothing back and the slot is
    // released once.
    other.m_owner = nullptr;
}

HeldFrame::Copy::~Copy()
{
    if (!m_job)
        return;
    // The reference goes before Give, because the slot tells from sole ownership whether a post
    // still holds the job.
    m_job.reset();
    m_owner->m_slot.Give();
}

bool HeldFrame::Copy::Posted(CRubyHost::PostOutcome outcome)
{
    if (outcome == CRubyHost::PostOutcome::completed)
        return true;
    m_abandoned = m_abandoned || outcome == CRubyHost::PostOutcome::abandoned;
    m_owner->CountMiss();
    return false;
}

HeldFrame::Read HeldFrame::Copy::Receive(RubyValue incoming)
{
    m_job->PrepareRead(incoming);
    if (!Posted(GetRubyHost().Post(m_job, GetOptions().rubyTimeout)))
        return m_abandoned ? Read::abandoned : Read::dropped;
    return m_job->isFrame ? Read::frame : Read::notFrame;
}

bool HeldFrame::Copy::SendOn(IEngineServices* engine, CConnectorBase* output)
{
    m_job->PrepareWrite();
    if (!Posted(GetRubyHost().Post(m_job, GetOptions().rubyTimeout)))
        return false;
    // A post can complete without the Frame having been written, so this is counted apart from a
    // failed post.
    if (!m_job->written) {
        m_owner->CountMiss();
        return false;
    }
    if (!engine || !output)
        return false;
    CTimedEventBridgeValue* event = m_owner->m_events->Take();
    if (!event)
        return false; // counted by the pool
    event->m_value = m_job->frame;
    event->Prepare(engine->GetEventTime(), output);
    engine->PostTimedEvent(event);
    return true;
}
