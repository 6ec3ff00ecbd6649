#pragma once
// The busy cursor over a window while a long job runs on the UI thread. Afterwards the
// window shows the arrow until the pointer's next move lets it choose again.
class CWnd;

class CWaitCursor {
public:
    explicit CWaitCursor(CWnd* window); // null: no window to show it on
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CWnd* m_window;
};
