#include "engine/protocol/CMemBlock.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/ITypeRecord.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kMemToMemArrayType = 362;
constexpr int kMemToMipmapType = 448;

}  // namespace

CMemBlock::CMemBlock(BYTE* data, int32_t size, int32_t channels)
    : m_pData(data), m_size(size), m_channels(channels)
{
}

CMemBlock::~CMemBlock()
{
    // The list is taken out first, so a user that lets go of the block while it is told
    // cannot disturb the walk.
    std::vector<CInst*> users = std::move(m_users);
    m_users.clear();
    for (CInst* user : users) {
        const ITypeRecord* record = user->GetTypeRecord();
        if (!record)
            continue;
        int type = record->GetTypeId();
        if (type != kMemToMemArrayType && type != kMemToMipmapType)
            continue;
        if (auto* memUser = dynamic_cast<IMemBlockUser*>(user))
            memUser->OnMemBlockDeleted(this);
    }
}

void CMemBlock::AddUser(CInst* user)
{
    m_users.push_back(user);
}

void CMemBlock::RemoveUser(CInst* user)
{
    auto it = std::find(m_users.begin(), m_users.end(), user);
    if (it != m_users.end())
        m_users.erase(it);
}
