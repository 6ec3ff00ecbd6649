/*
 * Keeps voice blocks for reuse: m_blocks owns each one and m_free lists the idle ones by raw
 * pointer. Prepare stocks the pool for one size and engine, Take removes a block from the free
 * list, and Recycle, reached through the recycler that Make sets, puts it back. A block found in
 * m_blocks but not in m_free counts as in use.
 */
#include "stream/CVoiceBlockPool.h"

#include "engine/protocol/EngineServices.h"

#include <algorithm>

CVoiceBlockPool::~CVoiceBlockPool()
{
    // A block still in use when the pool goes is let go, to delete itself when it ends.
    for (std::unique_ptr<CSoundProcess>& block : m_blocks) {
        if (std::find(m_free.begin(), m_free.end(), block.get()) == m_free.end()) {
            // The recycler is cleared before ownership is dropped, or the block would later hand
            // itself to a pool that no longer exists.
            block->SetRecycler(nullptr);
            (void)block.release();
        }
    }
}

CSoundProcess* CVoiceBlockPool::Make(CSynth* engine, int dataSize)
{
    m_blocks.push_back(std::make_unique<CSoundProcess>(engine, dataSize));
    CSoundProcess* block = m_blocks.back().get();
    block->SetRecycler(this);
    return block;
}

void CVoiceBlockPool::Prepare(CSynth* engine, int dataSize, int count)
{
    const int size = std::max(dataSize, int(CSoundProcess::kEngineAreaSize));
    const auto wrongSize = [&](const CSoundProcess* block) {
        return block->GetDataSize() != size || block->GetEngine() != engine;
    };
    // The misfits are noted before they leave m_free, so that m_blocks deletes exactly those and
    // keeps a misfit still in use.
    std::vector<CSoundProcess*> gone;
    for (CSoundProcess* block : m_free)
        if (wrongSize(block))
            gone.push_back(block);
    m_free.erase(std::remove_if(m_free.begin(), m_free.end(), wrongSize), m_free.end());
    m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(),
                                  [&](const std::unique_ptr<CSoundProcess>& block) {
                                      return std::find(gone.begin(), gone.end(), block.get()) !=
                                             gone.end();
                                  }),
                   m_blocks.end());
    // Fitting blocks count whether free or in use: with count 8 and 3 fitting, 5 are made.
    int fitting = 0;
    for (const std::unique_ptr<CSoundProcess>& block : m_blocks)
        fitting += wrongSize(block.get()) ? 0 : 1;
    // Room for every block the pool may ever hold, so a block taken back never grows
    // the free list on the audio thread.
    m_blocks.reserve(m_blocks.size() + size_t(std::max(count - fitting, 0)));
    m_free.reserve(m_blocks.capacity());
    for (; fitting < count; ++fitting)
        m_free.push_back(Make(engine, size));
    // Only the growth is reserved: going from 8 to 12 asks for 4 more, and a lower count asks for
    // nothing.
    if (engine && count > m_engineRoom) {
        EngineServicesOf(engine)->ReserveSoundProcesses(count - m_engineRoom);
        m_engineRoom = count;
    }
}

CSoundProcess* CVoiceBlockPool::Take(CSynth* engine, int dataSize)
{
    // The search runs from the back, so the block returned last is tried first, and taking it
    // shifts no other entry.
    for (size_t i = m_free.size(); i-- > 0;) {
        CSoundProcess* block = m_free[i];
        if (block->GetDataSize() >= dataSize && block->GetEngine() == engine) {
            m_free.erase(m_free.begin() + std::ptrdiff_t(i));
            return block;
        }
    }
    return Make(engine, dataSize);
}

void CVoiceBlockPool::Recycle(CSoundProcess* block)
{
    // The reset comes before the listing, so Take can hand out a block without clearing it.
    block->ResetForReuse();
    m_free.push_back(block);
}
