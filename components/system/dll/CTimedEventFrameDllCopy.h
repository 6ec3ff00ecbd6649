#pragma once
// The interpreter's half of a component that holds a Ruby Frame (HeldFrame): one job,
// posted twice per frame. First it reads the samples of the incoming value, when that is
// a Frame, into its own buffer; the component's library function then runs over that
// buffer on the calling thread; then the job writes the buffer into the Frame the
// component holds under a handle of the host's global values.
//
// The buffer belongs to the job, so a job that a busy interpreter still holds after its
// poster gave up reads and writes only its own memory. It grows on the interpreter thread
// only, never on the thread that posts (which may be the audio thread). It is laid out as
// a user library's Value row expects: int32 count, then the samples.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"

#include <cstdint>
#include <vector>

class CTimedEventFrameDllCopy : public CTimedEventBase {
public:
    explicit CTimedEventFrameDllCopy(int32_t heldFrame) : CTimedEventBase(nullptr, 0.0), m_heldFrame(heldFrame) {}
    int GetKind() override { return kindRubyJob; }
    CString GetName() override { return CString("FrameDllCopy"); }
    void RunOnRubyThread() override;

    // Before the first post: read the value's samples (isFrame answers whether it was one;
    // count is then its sample count, else as it was).
    void PrepareRead(RubyValue incoming);
    // Before the second post: write the first `count` samples into the held Frame
    // (written answers whether that was done; frame is then the held Frame).
    void PrepareWrite();

    float* Samples() { return m_block.data() + 1; }
    // The count cell and the samples; a Frame was read into it once.
    void* Block() { return m_block.data(); }
    bool HasBlock() const { return !m_block.empty(); }
    int32_t count = 0;
    bool isFrame = false;
    bool written = false;
    RubyValue frame = 0;

private:
    enum class Step : uint8_t { read, write };
    void Read();
    void Write();

    int32_t m_heldFrame;
    Step m_step = Step::read;
    RubyValue m_incoming = 0;
    // 4-byte cells: the count's bits, then the samples.
    std::vector<float> m_block;
};
