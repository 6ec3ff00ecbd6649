/*
 * Plays samples from Ruby through a ring shared with compiled stream code. T_Event has a job read
 * the delivered object on the interpreter thread, then WriteRing places the result ahead of the
 * position that the code advances. OnBlockStart tracks the largest block, which sets that
 * distance, and when the component has no input it also posts a request for samples. The compiled
 * code holds the raw addresses of m_ring and m_readPos, so both must stay in place while it can
 * run.
 */
#include "ruby/bridges/CInstStreamRubyToMono.h"

#include "engine/events/CTimedEventRubyValue.h"
#include "engine/protocol/CConnectorOut.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/events/CBridgeEventPool.h"

#include <ruby.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr const char* kKey = "CInstStreamRubyToMono";
// Each step masks the position, loads one float (index times 4 bytes), stores it in four lanes and
// writes back the next position, so 8191 is followed by 0.
constexpr const char* kText =
    "__const p_counter;__const p_buffer;mov rax,p_counter;mov eax,[rax];and eax,8191;push rcx;"
    "mov rcx,p_buffer;fld [rax*4+rcx];fst out0[0];fst out0[1];fst out0[2];fstp out0[3];inc eax;"
    "and eax,8191;mov rcx,p_counter;mov [rcx],eax;pop rcx;";
static_assert(CInstStreamRubyToMono::kRingSize == 8192, "the code text wraps at 8191");

uint64_t AddressOf(const void* cell)
{
    return uint64_t(reinterpret_cast<uintptr_t>(cell));
}

} // namespace

CInstStreamRubyToMono::CInstStreamRubyToMono(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                             int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y), IBufferedInput(synth),
      m_readJob(std::make_shared<CTimedEventReadRubySamples>())
{
    // The code text is cached under one key, while the bindings below hold this object's own
    // addresses.
    if (!UseCachedCode(kKey))
        CompileAndCacheCode(kKey, kText);
    if (CCodeImage* image = GetCodeImage()) {
        image->BindExternal("p_counter", AddressOf(&m_readPos));
        image->BindExternal("p_buffer", AddressOf(m_ring.data()));
    }
    if (Engine())
        m_requests = CBridgeEventPool::Make(this, CBridgeEventPool::kNoFrame, false);
    // The qualified name bypasses the override, which would register the stream base as well.
    IBufferedInput::Register();
    RegisterForActivation();
}

CInstStreamRubyToMono::~CInstStreamRubyToMono()
{
    IBufferedInput::Unregister();
}

void CInstStreamRubyToMono::Unregister()
{
    IBufferedInput::Unregister();
    CInstStreamBase::Unregister();
}

void CInstStreamRubyToMono::Register()
{
    IBufferedInput::Register();
    CInstStreamBase::Register();
}

void CInstStreamRubyToMono::OnBlockStart(int sampleCount)
{
    // The maximum only grows. A separate load and store is enough as long as one thread writes it.
    if (sampleCount > m_largestBlock.load(std::memory_order_relaxed))
        m_largestBlock.store(sampleCount, std::memory_order_relaxed);
    IEngineServices* engine = Engine();
    if (!engine || GetInputCount() > 0 || !m_requests || GetOutputCount() < 1)
        return;
    // The event is taken only after all the checks, so one that was taken is always posted.
    CTimedEventBridgeValue* event = m_requests->Take();
    if (!event)
        return;
    event->m_value = RubyValue(INT2FIX(sampleCount));
    event->Prepare(engine->GetEventTime(), GetOutputConnector(0));
    engine->PostTimedEvent(event);
}

void CInstStreamRubyToMono::T_Event(CTimedEventBase* event, int16_t input)
{
    if (input != 0 || !event || event->GetKind() != CTimedEventBase::kindRubyValue)
        return;
    auto* valued = dynamic_cast<CTimedEventValue*>(event);
    // nil, false, Integers and the other immediate values are no Frame or Array.
    if (!valued || RB_SPECIAL_CONST_P(VALUE(valued->m_value)))
        return;
    // The slot gives nothing while the earlier job is still in use; this delivery is then counted
    // as missed.
    std::shared_ptr<CTimedEventReadRubySamples> job = m_readJob.Take();
    if (!job) {
        m_missed.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    job->Set(valued->m_value);
    if (!GetRubyHost().PostJob(job))
        m_missed.fetch_add(1, std::memory_order_relaxed);
    else if (job->kind == CTimedEventReadRubySamples::Kind::samples)
        WriteRing(job->samples.data(), job->count);
    // This call's reference is dropped first, so it holds none when the slot gets the job back.
    job.reset();
    m_readJob.Give();
}

void CInstStreamRubyToMono::WriteRing(const float* samples, int32_t count)
{
    // A longer delivery keeps its first 8192 samples.
    count = std::clamp(count, int32_t(0), kRingSize);
    const int32_t readPos = std::atomic_ref<int32_t>(m_readPos).load(std::memory_order_relaxed) & (kRingSize - 1);
    const int32_t largest = m_largestBlock.load(std::memory_order_relaxed);
    // The write ends one largest block past the read position. With readPos 100, largest 256 and
    // count 512, s is -156, which becomes 8036: 156 samples go to the ring's end and 356 to its
    // start, ending before index 356.
    int32_t s = int32_t((int64_t(readPos) + largest - count) % kRingSize);
    if (s < 0)
        s += kRingSize;
    const int32_t first = std::min(count, kRingSize - s);
    std::copy(samples, samples + first, m_ring.begin() + s);
    std::copy(samples + first, samples + count, m_ring.begin());
}

int64_t CInstStreamRubyToMono::CountMissedRequests() const
{
    return m_requests ? m_requests->CountMissedPosts() : 0;
}
