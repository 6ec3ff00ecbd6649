#pragma once
// A Ruby Frame that a component holds between jobs, as one of the Ruby host's global
// values, with the job that copies samples between Frames and a buffer of the component's
// own, and the pooled value events that carry the Frame on.
//
// Frames belong to the interpreter thread: they are read and written only inside the copy
// job, and the buffer grows there too, never on the thread that posts (which may be the
// audio thread). Between the posts the poster works on the buffer: it holds the job (a
// Copy) meanwhile, so no other post reaches the buffer. Frames that are lost on the way
// (the job still under way, the interpreter busy, no free event) are counted.
//
// Making and destroying one post to the host and wait for it: not on the audio thread.
#include "components/system/dll/CTimedEventFrameDllCopy.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyJobSlot.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CBridgeEventPool;
class CConnectorBase;
class CInst;
class CSynth;
class IEngineServices;

class HeldFrame {
public:
    // Null without an engine (no frame arrives then), while the interpreter is off in the
    // settings, or when the host made no Frame.
    static std::unique_ptr<HeldFrame> Make(CInst* owner, CSynth* synth);
    HeldFrame(CInst* owner, int32_t handle);
    ~HeldFrame();
    HeldFrame(const HeldFrame&) = delete;
    HeldFrame& operator=(const HeldFrame&) = delete;

    // How reading an incoming value ended: its samples are in the buffer; it was no Frame
    // (the buffer is as it was); the post did not run (likewise); the interpreter still
    // holds the job and may yet write the buffer.
    enum class Read : uint8_t { frame, notFrame, dropped, abandoned };

    // The copy job while a poster holds it; given back when it goes.
    class Copy {
    public:
        Copy() = default;
        Copy(HeldFrame* owner, std::shared_ptr<CTimedEventFrameDllCopy> job);
        Copy(Copy&& other) noexcept;
        Copy& operator=(Copy&&) = delete;
        ~Copy();
        explicit operator bool() const { return m_job != nullptr; }

        // The incoming value's samples into the buffer, when it is a Frame.
        Read Receive(RubyValue incoming);
        // The buffer's samples into the held Frame, which then leaves from the connector
        // in a pooled value event stamped with the engine's event time; false (counted)
        // when it could not.
        bool SendOn(IEngineServices* engine, CConnectorBase* output);

        float* Samples() { return m_job->Samples(); }
        int32_t Count() const { return m_job->count; }
        // A post was given up while the interpreter held the job: it may yet read or
        // write the buffer.
        bool Abandoned() const { return m_abandoned; }

    private:
        bool Posted(CRubyHost::PostOutcome outcome);

        HeldFrame* m_owner = nullptr;
        bool m_abandoned = false;
        std::shared_ptr<CTimedEventFrameDllCopy> m_job;
    };

    // The job, or an empty Copy (counted) while another post holds it.
    Copy Take();
    // The buffer as a block: int32 count, then the samples; null before the first Frame.
    // Stable while no post holds the job.
    void* Block() { return m_job->HasBlock() ? m_job->Block() : nullptr; }
    int32_t Count() const { return m_job->count; }
    int32_t Handle() const { return m_handle; }
    int64_t CountMissed() const;

private:
    HeldFrame(CInst* owner, int32_t handle, std::shared_ptr<CTimedEventFrameDllCopy> job);
    void CountMiss() { m_missed.fetch_add(1, std::memory_order_relaxed); }

    int32_t m_handle;
    // The slot's job (the slot alone owns it, so that it can tell when a post holds it).
    CTimedEventFrameDllCopy* m_job;
    RubyJobSlot<CTimedEventFrameDllCopy> m_slot;
    std::shared_ptr<CBridgeEventPool> m_events;
    std::atomic<int64_t> m_missed{0};
};
