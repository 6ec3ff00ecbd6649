#pragma once
// A window's part in drag and drop from other programs: the dragged data as the target
// sees it, and the target object a window registers to hear a drag enter, move, leave and
// drop. On X11 drags come by the XDND protocol (DropReceiver.h); only file lists are
// offered to targets here. Window thread only.
#include "platform/mfc/CString.h"
#include "platform/window/WindowTypes.h"

#include <vector>

class CWnd;

// The dropped-files clipboard format.
constexpr UINT CF_HDROP = 15;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;

class COleDataObject {
public:
    COleDataObject() = default;
    COleDataObject(bool offersFiles, std::vector<CString> files)
        : m_offersFiles(offersFiles), m_files(std::move(files))
    {
    }
    // True for CF_HDROP when the source offers a file list.
    bool IsDataAvailable(UINT format) const { return format == CF_HDROP && m_offersFiles; }
    // The dragged paths (empty without a file list).
    const std::vector<CString>& GetFileNames() const { return m_files; }

private:
    bool m_offersFiles = false;
    std::vector<CString> m_files;
};

class COleDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // The window takes drags from now on (one target a window); FALSE without a window.
    BOOL Register(CWnd* wnd);
    void Revoke();
    CWnd* GetWindow() const { return m_wnd; }

    // Points are the window's client coordinates; key state holds MK_ flags.
    virtual DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
    virtual BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, POINT) { return FALSE; }
    virtual void OnDragLeave(CWnd*) {}

private:
    friend class DropReceiver;
    CWnd* m_wnd = nullptr;
};
