// The host's audio block through the engine: the inputs handed over, the scheduler's
// audio path with its timed events and the compiled code, and the end-of-block step.
#include "engine/sound/CSoundProcess.h"
#include "engine/synth/CSynth.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/IBufferedInput.h"
#include "engine/sound/IStreamEndPoint.h"

#include <algorithm>

namespace {

void WriteSilence(float** outputs, int channelCount, int start, int count)
{
    if (!outputs || count <= 0)
        return;
    for (int c = 0; c < channelCount; ++c)
        if (float* channel = outputs[c])
            std::fill(channel + start, channel + start + count, 0.0f);
}

// The shortest limit of the inputs that have one, else count (at least 1).
template <class List>
int ShortestBlockLimit(const List& inputs, int count)
{
    int limit = std::max(count, 1);
    for (IBufferedInput* input : inputs) {
        if (const int largest = input->LargestBlock(); largest > 0)
            limit = std::min(limit, largest);
    }
    return limit;
}

} // namespace

void CSynth::Render(float** inputs, float** outputs, int start, int count, bool add,
                    int outputChannelCount)
{
    // Silence replaces what the buffers hold; added to them it is no change at all.
    const auto silence = [&] {
        if (!add)
            WriteSilence(outputs, outputChannelCount, start, count);
    };
    if (count < 0 || start < 0)
        return;
    EngineLockScope lock;
    m_hostOutputChannels = outputs ? outputChannelCount : 0;
    // The lists walked below change only under the engine lock, so the block holds it
    // throughout; the lock is recursive for the end points that take it again.
    if (!m_pluginOutput || m_mute || m_compileSuspended) {
        silence();
        return;
    }
    // A buffered input that serves only so many samples a block gets the host's block in
    // pieces of that length at most; without one the block runs whole.
    const int piece = ShortestBlockLimit(m_listeners.bufferedInputs, count);
    int done = 0;
    do {
        const int length = std::min(piece, count - done);
        if (m_pluginInput)
            m_pluginInput->SetInputBuffers(inputs, start + done, length);
        for (IBufferedInput* input : m_listeners.bufferedInputs)
            input->OnBlockStart(length);
        if (m_pluginOutput && m_pluginOutput->AsProcessing()->IsCompiled()) {
            m_scheduler->SetAudioRunning(true);
            m_scheduler->RunAudioBlock(outputs, start + done, length, add);
        }
        for (IStreamEndPoint* endPoint : m_listeners.streamEndPoints)
            endPoint->OnBlockEnd(length);
        done += length;
    } while (done < count);
    // A fault in the code of this block uncompiles the output: the block is silent.
    if (!m_pluginOutput || m_mute || !m_pluginOutput->AsProcessing()->IsCompiled())
        silence();
}

void CSynth::RenderRange(float** outputs, int offset, int count, bool add)
{
    if (!m_pluginOutput)
        return;
    m_pluginOutput->SetHostOutputs(outputs, m_hostOutputChannels, !add);
    m_pluginOutput->AsProcessing()->ProcessSamples(offset, count, m_pluginOutput->AsInst()->GetInputCount());
}

void CSynth::EndOfBlockStep(int)
{
    // By index, re-reading the length: a process that disposes of itself leaves the
    // vector, so the index moves on only when the slot still holds the process just
    // stepped. The one that moves into a disposed process's place has its step in this
    // block, and every process has exactly one.
    for (size_t i = 0; i < m_soundProcesses.size();) {
        CSoundProcess* process = m_soundProcesses[i];
        const bool gone = process->EndOfBlockStep();
        // After a disposal the pointer is only compared, never followed.
        if (!gone || (i < m_soundProcesses.size() && m_soundProcesses[i] == process))
            ++i;
    }
}

void CSynth::ReserveSoundProcesses(int extra)
{
    EngineLockScope lock;
    if (extra > 0)
        m_soundProcesses.reserve(m_soundProcesses.capacity() + size_t(extra));
}

void CSynth::AddBufferedInput(IBufferedInput* input)
{
    EngineLockScope lock;
    m_listeners.bufferedInputs.Add(input);
}

void CSynth::AddStreamEndPoint(IStreamEndPoint* endPoint)
{
    EngineLockScope lock;
    m_listeners.streamEndPoints.Add(endPoint);
}

void CSynth::RemoveStreamEndPoint(IStreamEndPoint* endPoint)
{
    EngineLockScope lock;
    m_listeners.streamEndPoints.Remove(endPoint);
}
