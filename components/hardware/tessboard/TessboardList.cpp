/*
 * Register, Leave and Find scan one vector and take no lock themselves, so the caller holds Lock()
 * around them.
 */
#include "components/hardware/tessboard/TessboardList.h"

#include <algorithm>

TessboardList& TessboardList::Get()
{
    static TessboardList list;
    return list;
}

int TessboardList::Register(CInstTessboard* board)
{
    for (const Entry& entry : m_boards)
        if (entry.board == board)
            return entry.number;
    // With 1 and 3 listed, Find(1) answers, Find(2) is null, and the new board gets 2.
    int number = 1;
    while (Find(number))
        ++number;
    m_boards.push_back({number, board});
    return number;
}

void TessboardList::Leave(CInstTessboard* board)
{
    std::erase_if(m_boards, [&](const Entry& entry) { return entry.board == board; });
}

CInstTessboard* TessboardList::Find(int number) const
{
    for (const Entry& entry : m_boards)
        if (entry.number == number)
            return entry.board;
    return nullptr;
}
