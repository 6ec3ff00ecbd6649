#pragma once
// The memory block: the value of "Mem" connectors. It names a stretch of memory it does
// not own and lists the components that hold it as their source. The component that
// made a block ends it by deleting it; the destructor tells its memory-to-array and
// mipmap users that their source is going.
#include "engine/protocol/ProtocolTypes.h"

#include <cstdint>
#include <vector>

class CMemBlock;

// A component that keeps a memory block as its source and builds from it.
class IMemBlockUser {
public:
    virtual ~IMemBlockUser() = default;
    // The block is being torn down. The user ignores a block that is not its current
    // source; for its source it ends what it built from it and forgets it.
    virtual void OnMemBlockDeleted(CMemBlock* block) = 0;
};

class CMemBlock {
public:
    // channels: 1 one float a frame, 2 two interleaved floats a frame, 0 not set.
    CMemBlock(BYTE* data, int32_t size, int32_t channels);
    // Tells the users of type 362 (memory to memory array) and 448 (memory to mipmap),
    // in list order, then empties the list. The data stays where it is.
    ~CMemBlock();
    CMemBlock(const CMemBlock&) = delete;
    CMemBlock& operator=(const CMemBlock&) = delete;

    BYTE* GetData() const { return m_pData; }
    int32_t GetSize() const { return m_size; }
    int32_t GetChannels() const { return m_channels; }
    void SetChannels(int32_t channels) { m_channels = channels; }

    const std::vector<CInst*>& GetUsers() const { return m_users; }
    // A component takes the block as its source, or lets it go.
    void AddUser(CInst* user);
    void RemoveUser(CInst* user);

private:
    BYTE* m_pData;
    int32_t m_size;
    std::vector<CInst*> m_users;
    int32_t m_channels;
};
