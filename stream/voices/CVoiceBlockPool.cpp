/*
 * Keeps two lists in step: an owning one of the blocks held and a plain one of those free, so a
 * block in use is one found only in the first. Prepare, Grow and Reserve measure the shortfall
 * under the lock, build blocks without it, then pass them to Adopt, which enters them in both
 * lists and adds to the byte count. Take and Recycle move a block out of and into the free list
 * alone, leaving ownership and byte count as they were unless Take has to make a block.
 */
#include "stream/voices/CVoiceBlockPool.h"

#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>
#include <new>

CVoiceBlockPool::~CVoiceBlockPool()
{
    // A block still in use when the pool goes is let go, to delete itself when it ends.
    for (std::unique_ptr<CSoundProcess>& block : m_blocks) {
        if (std::find(m_free.begin(), m_free.end(), block.get()) == m_free.end()) {
            // Without this the block would still point at the destroyed pool when it ends.
            block->SetRecycler(nullptr);
            (void)block.release();
        }
    }
}

size_t CVoiceBlockPool::BytesOf(int dataSize)
{
    return size_t(std::max(dataSize, int(CSoundProcess::kEngineAreaSize))) +
           size_t(CSoundProcess::kAlignment);
}

CVoiceBlockPool::Blocks CVoiceBlockPool::MakeBlocks(CSynth* engine, int dataSize, int count,
                                                    size_t heldBytes) const
{
    Blocks made;
    try {
        made.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            // The first test keeps the subtraction in the second from wrapping below zero. With a
            // limit of 1000, 300 held and 400 per block, one block is made (300 <= 600); the next
            // stops the loop (700 > 600).
            if (BytesOf(dataSize) > m_byteLimit || heldBytes > m_byteLimit - BytesOf(dataSize))
                break;
            made.push_back(std::make_unique<CSoundProcess>(engine, dataSize));
            heldBytes += BytesOf(dataSize);
        }
    } catch (const std::bad_alloc&) {
        // As many as could be had.
    }
    return made;
}

bool CVoiceBlockPool::Adopt(Blocks made)
{
    if (made.empty())
        return true;
    EngineLockScope lock; // the audio thread takes and gives back blocks
    try {
        // Room for every block the pool may ever hold, so a block taken back never grows
        // the free list on the audio thread.
        m_blocks.reserve(m_blocks.size() + made.size());
        m_free.reserve(m_blocks.capacity());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Both lists have their room by now, so nothing in this loop can fail halfway and leave them
    // out of step.
    for (std::unique_ptr<CSoundProcess>& block : made) {
        block->SetRecycler(this);
        m_heldBytes += BytesOf(block->GetDataSize());
        m_free.push_back(block.get());
        m_blocks.push_back(std::move(block));
    }
    return true;
}

int CVoiceBlockPool::CountOfSize(CSynth* engine, int dataSize) const
{
    const int size = std::max(dataSize, int(CSoundProcess::kEngineAreaSize));
    int count = 0;
    // Goes through the owning list, so blocks that are sounding count too.
    for (const std::unique_ptr<CSoundProcess>& block : m_blocks)
        count += block->GetDataSize() == size && block->GetEngine() == engine ? 1 : 0;
    return count;
}

bool CVoiceBlockPool::Prepare(CSynth* engine, int dataSize, int count)
{
    const int size = std::max(dataSize, int(CSoundProcess::kEngineAreaSize));
    {
        EngineLockScope lock;
        const auto wrongSize = [&](const CSoundProcess* block) {
            return block->GetDataSize() != size || block->GetEngine() != engine;
        };
        // Collected before the free list is cut, since afterwards nothing would tell an unwanted
        // free block from one in use, which must stay owned.
        std::vector<CSoundProcess*> gone;
        for (CSoundProcess* block : m_free)
            if (wrongSize(block))
                gone.push_back(block);
        m_free.erase(std::remove_if(m_free.begin(), m_free.end(), wrongSize), m_free.end());
        m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(),
                                      [&](const std::unique_ptr<CSoundProcess>& block) {
                                          if (std::find(gone.begin(), gone.end(), block.get()) ==
                                              gone.end())
                                              return false;
                                          m_heldBytes -= BytesOf(block->GetDataSize());
                                          return true;
                                      }),
                       m_blocks.end());
    }
    const bool grown = Grow(engine, size, count);
    // Only the increase is asked for: after 8, a count of 12 reserves 4 more, and a later 6
    // reserves nothing.
    if (engine && count > m_engineRoom) {
        EngineServicesOf(engine)->ReserveSoundProcesses(count - m_engineRoom);
        m_engineRoom = count;
    }
    return grown;
}

CVoiceBlockPool::Need CVoiceBlockPool::Missing(CSynth* engine, int dataSize, int count) const
{
    EngineLockScope lock; // a note may take a block meanwhile
    return Need{count - CountOfSize(engine, dataSize), m_heldBytes};
}

bool CVoiceBlockPool::Grow(CSynth* engine, int dataSize, int count)
{
    const Need need = Missing(engine, dataSize, count);
    if (need.blocks <= 0)
        return true;
    Blocks made = MakeBlocks(engine, dataSize, need.blocks, need.heldBytes);
    // Read before the move empties the vector. If 3 of 5 could be made, the 3 are adopted and the
    // result is still false.
    const bool all = int(made.size()) == need.blocks;
    return Adopt(std::move(made)) && all;
}

bool CVoiceBlockPool::Reserve(CSynth* engine, int dataSize, int count)
{
    const Need need = Missing(engine, dataSize, count);
    if (need.blocks <= 0)
        return true;
    Blocks made = MakeBlocks(engine, dataSize, need.blocks, need.heldBytes);
    if (int(made.size()) < need.blocks)
        return false; // what was made goes with `made`
    return Adopt(std::move(made));
}

CSoundProcess* CVoiceBlockPool::Take(CSynth* engine, int dataSize, bool mayAllocate)
{
    // Searches from the end, so the block given back last is reused first.
    for (size_t i = m_free.size(); i-- > 0;) {
        CSoundProcess* block = m_free[i];
        if (block->GetDataSize() >= dataSize && block->GetEngine() == engine) {
            m_free.erase(m_free.begin() + std::ptrdiff_t(i));
            return block;
        }
    }
    if (!mayAllocate)
        return nullptr;
    Blocks made = MakeBlocks(engine, dataSize, 1, m_heldBytes);
    if (made.empty() || !Adopt(std::move(made)))
        return nullptr;
    // Adopt appends to the free list, so the new block is the last one.
    CSoundProcess* block = m_free.back();
    m_free.pop_back();
    return block;
}

void CVoiceBlockPool::Recycle(CSoundProcess* block)
{
    // Reset before it is listed, because Take hands blocks out as they are.
    block->ResetForReuse();
    m_free.push_back(block);
}
