/*
 * Records a stream into a ring and sends its newest samples to Ruby. The compiled code writes the
 * ring and advances m_writePos; SendFrame copies backwards from that position into a pooled event
 * and posts it to output 0. OnBlockEnd and T_Event are the two triggers, and the second gets its
 * count from RequestCount, which goes to the interpreter only for heap objects. The compiled code
 * uses the addresses of the ring and of m_writePos directly, so neither may move while it can run.
 */
#include "ruby/bridges/CInstStreamToRuby.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/events/CBridgeEventPool.h"
#include "stream/base/StreamEndPointRelink.h"

#include <ruby.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr const char* kKey = "CInstStreamToRuby";
// Each step stores lane 0 at the current position and then advances it, so m_writePos names the
// next slot to fill, which holds the oldest sample. After 4095 it returns to 0.
constexpr const char* kText =
    "__const p_buffer;__const p_counter;push rcx;mov rax,p_counter;mov eax,[rax];fld in0[0];"
    "mov rcx,p_buffer;fstp [rcx+rax*4];inc eax;and eax,4095;mov rcx,p_counter;mov [rcx],eax;pop rcx;";
static_assert(CInstStreamToRuby::kRingSize == 4096, "the code text wraps at 4095");

uint64_t AddressOf(const void* cell)
{
    return uint64_t(reinterpret_cast<uintptr_t>(cell));
}

} // namespace

// The trailing parentheses on the ring's allocation zero it, so frames sent before 4096 samples
// have been recorded contain silence for the part not yet written.
CInstStreamToRuby::CInstStreamToRuby(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y), IStreamEndPoint(synth), m_ring(new float[kRingSize]()),
      m_readJob(std::make_shared<CTimedEventReadRubySamples>())
{
    if (!UseCachedCode(kKey))
        CompileAndCacheCode(kKey, kText);
    if (CCodeImage* image = GetCodeImage()) {
        image->BindExternal("p_buffer", AddressOf(m_ring.get()));
        image->BindExternal("p_counter", AddressOf(&m_writePos));
    }
    // Without an engine nothing is recorded or sent: no Frame is made, and the interpreter
    // is not started for a component that cannot use it, nor when it is off in the
    // settings (then every frame is missed).
    if (Engine()) {
        if (GetOptions().rubyInterpreterOn) {
            GetRubyHost().Start();
            m_frameHandle = GetRubyHost().CreateGlobalValue(2);
        }
        // The pool is made even when the interpreter is off; m_frameHandle then still has its
        // initial value.
        m_events = CBridgeEventPool::Make(this, m_frameHandle, true);
        IStreamEndPoint::Register();
    }
    RegisterForActivation();
}

// The end point is unregistered before the Frame's handle is given up, and the handle is freed
// only if one was made.
CInstStreamToRuby::~CInstStreamToRuby()
{
    IStreamEndPoint::Unregister();
    if (m_frameHandle != CRubyHost::kNoGlobalValue)
        GetRubyHost().FreeGlobalValue(m_frameHandle);
}

// This and the next two methods pass the end-point calls on to the base class's right-to-left
// passes, each with a last argument of 0.
void CInstStreamToRuby::CompileEndPoint(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                        int* codeLength)
{
    CInstStreamBase::R2L_Compile(id, target, section, buffer, codeLength, 0);
}

void CInstStreamToRuby::AllocateEndPointOffsets(CallId id, int* nextOffset)
{
    CInstStreamBase::R2L_AllocateOffsets(id, nextOffset, 0);
}

void CInstStreamToRuby::InitEndPointData(CallId id, CSoundProcess* process)
{
    CInstStreamBase::R2L_InitData(id, process, 0);
}

void CInstStreamToRuby::Unregister()
{
    IStreamEndPoint::Unregister();
    CInstStreamBase::Unregister();
}

void CInstStreamToRuby::Register()
{
    CInstStreamBase::Register();
    IStreamEndPoint::Register();
}

void CInstStreamToRuby::L2R_ReLink(CallId id, int16_t)
{
    RelinkMainOutput(Engine(), id);
}

void CInstStreamToRuby::L2R_ReLinkAll(CallId id, int16_t)
{
    // The call id is compared with the one kept in m_reLinkAllId, so a relink pass that comes by
    // again with the same id does no further work here.
    if (!CheckNewCallId(id, &m_reLinkAllId) || GetInputCount() < 1)
        return;
    m_inputs[0]->R2L_SetInOutType(NextTriggerId(), ctMono);
}

void CInstStreamToRuby::OnBlockEnd(int sampleCount)
{
    // Only the frame type sends by itself; the request type just keeps recording until an event
    // arrives at input 1.
    if (GetTypeId() == kFrameTypeId)
        SendFrame(sampleCount);
}

void CInstStreamToRuby::T_Event(CTimedEventBase* event, int16_t input)
{
    if (input != 1 || !event || event->GetKind() != CTimedEventBase::kindRubyValue)
        return;
    if (auto* valued = dynamic_cast<CTimedEventValue*>(event))
        SendFrame(RequestCount(valued->m_value));
}

// Small Integers are decoded here without a job, and may be negative, which SendFrame drops. A
// heap object needs the read job; a busy slot, a refused post or a result that is not a count all
// give 0.
int64_t CInstStreamToRuby::RequestCount(RubyValue value)
{
    const VALUE request = VALUE(value);
    if (FIXNUM_P(request))
        return FIX2LONG(request);
    // nil, true, false, Floats and Symbols are no Integer; a heap object may be a large
    // one, whose sign only the interpreter can read.
    if (RB_SPECIAL_CONST_P(request))
        return 0;
    std::shared_ptr<CTimedEventReadRubySamples> job = m_readJob.Take();
    if (!job)
        return 0;
    job->Set(value);
    int64_t count = 0;
    if (GetRubyHost().PostJob(job) && job->kind == CTimedEventReadRubySamples::Kind::count)
        count = job->count;
    // The local reference goes before the slot takes the job back, so this call no longer shares
    // it.
    job.reset();
    m_readJob.Give();
    return count;
}

// Nothing is sent without an engine, a pool or an output. These checks come before Take, so a
// pooled event that was taken is always filled and posted.
void CInstStreamToRuby::SendFrame(int64_t n)
{
    IEngineServices* engine = Engine();
    if (n <= 0 || !engine || !m_events || GetOutputCount() < 1)
        return;
    // Limited while still 64 bits wide, so a huge request cannot overflow the narrowing: 5000
    // gives 4096.
    const int32_t count = int32_t(std::min<int64_t>(n, kRingSize));
    CTimedEventBridgeValue* event = m_events->Take();
    if (!event)
        return;
    CTimedEventFillFrame& fill = *event->Fill();
    // The compiled code advances the position on the audio thread; a request on another
    // path reads it as it stands (the samples around it may be mid-block).
    const int32_t w = std::atomic_ref<int32_t>(m_writePos).load(std::memory_order_relaxed) & (kRingSize - 1);
    float* out = fill.samples.data();
    // The newest samples lie just below w. With w 1000 and count 256, one copy from index 744 is
    // enough.
    if (w >= count) {
        std::memcpy(out, m_ring.get() + (w - count), size_t(count) * sizeof(float));
    } else {
        // The range wraps. With w 100 and count 256, older is 156: those come from index 3940 up
        // to the ring's end, followed by the 100 samples at its start, which keeps the frame
        // oldest first.
        const int32_t older = count - w;
        std::memcpy(out, m_ring.get() + (kRingSize - older), size_t(older) * sizeof(float));
        std::memcpy(out + older, m_ring.get(), size_t(w) * sizeof(float));
    }
    fill.count = count;
    event->Prepare(engine->GetEventTime(), GetOutputConnector(0));
    engine->PostTimedEvent(event);
}

int64_t CInstStreamToRuby::CountMissedFrames() const
{
    // Without an engine there is no pool, and the count is 0.
    return m_events ? m_events->CountMissedPosts() : 0;
}
