#include "components/system/dll/CTimedEventFrameDllCopy.h"

#include "ruby/host/CRubyHost.h"
#include "ruby/classes/RubyFrameClass.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/host/RubyValueTable.h"

#include <cstring>

void CTimedEventFrameDllCopy::PrepareRead(RubyValue incoming)
{
    m_step = Step::read;
    m_incoming = incoming;
    isFrame = false;
}

void CTimedEventFrameDllCopy::PrepareWrite()
{
    m_step = Step::write;
    m_incoming = 0;
    written = false;
    frame = 0;
}

void CTimedEventFrameDllCopy::RunOnRubyThread()
{
    if (m_step == Step::read)
        Read();
    else
        Write();
}

void CTimedEventFrameDllCopy::Read()
{
    float* samples = nullptr;
    int32_t frameCount = 0;
    if (!RubyFrameSamples(VALUE(m_incoming), &samples, &frameCount))
        return;
    const int32_t kept = frameCount > 0 && samples ? frameCount : 0;
    // A size the allocator cannot give fails the protected call: the frame is then no
    // frame to this component, and nothing of the buffer is used.
    const RubyCallOutcome outcome = RubyProtect([&] {
        if (m_block.size() < size_t(kept) + 1)
            m_block.resize(size_t(kept) + 1);
        return Qnil;
    });
    if (!outcome.ok)
        return;
    if (kept > 0)
        std::memcpy(Samples(), samples, size_t(kept) * sizeof(float));
    std::memcpy(m_block.data(), &kept, sizeof kept);
    count = kept;
    isFrame = true;
}

void CTimedEventFrameDllCopy::Write()
{
    RubyValueTable& values = GetRubyHost().GlobalValues();
    if (!values.IsRow(m_heldFrame))
        return;
    const VALUE target = values.Get(m_heldFrame, 0);
    bool assigned = false;
    const RubyCallOutcome outcome = RubyProtect([&] {
        assigned = RubyFrameAssign(target, HasBlock() ? Samples() : nullptr, count);
        return Qnil;
    });
    written = outcome.ok && assigned;
    if (written)
        frame = RubyValue(target);
}
