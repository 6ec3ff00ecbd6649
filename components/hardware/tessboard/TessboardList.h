#pragma once
// The process's I/O boards, found by their own number. Registration gives a board the
// smallest number no listed board holds and keeps it while the board stays listed, so a
// board leaving never renumbers the others; a link code names the board holding its
// number. Peripherals keep a board's number between calls, never a pointer.
//
// One leaf mutex guards the list and what the peripherals change on a board (claims and
// queued commands): peripherals hold it while they resolve a board and send to it, a
// board while it leaves the list. It is recursive so that a board's own calls made under
// it take it again; no output fires and no other component is called while it is held.
// Inside it only a device's queue mutex is ever taken.
#include <mutex>
#include <vector>

class CInstTessboard;

class TessboardList {
public:
    static TessboardList& Get();

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }

    // Under Lock. A listed board keeps its number.
    int Register(CInstTessboard* board);
    void Leave(CInstTessboard* board);
    // Null when no listed board holds the number.
    CInstTessboard* Find(int number) const;
    size_t Count() const { return m_boards.size(); }

    // The serial transport's pacing and enable counters, shared by every board: UI thread.
    int& PacingCounter() { return m_pacing; }
    int& EnableCounter() { return m_enable; }

private:
    struct Entry {
        int number;
        CInstTessboard* board;
    };

    mutable std::recursive_mutex m_mutex;
    std::vector<Entry> m_boards; // in registration order
    int m_pacing = 0;
    int m_enable = 0;
};
