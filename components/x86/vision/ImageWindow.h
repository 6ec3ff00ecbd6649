#pragma once
// The process's image windows, one a name: a top-level window of ours titled with its
// name, sized to the last image shown in it, and left open (closing it only hides it
// until the next image). Any thread may show an image: the picture is copied here and the
// window made, sized and painted on the UI thread.
#include "platform/mfc/CString.h"
#include "platform/window/CWnd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CImageWindow final : public CWnd {
public:
    explicit CImageWindow(const CString& name) : m_name(name) {}

    // Any thread: the picture (opaque 0xAARRGGBB rows) the window shows from now on.
    void SetPicture(std::vector<uint32_t> pixels, int width, int height);
    // UI thread: made at the picture's size, titled, shown and repainted.
    void Present();

    const MessageMap* GetMessageMap() const override;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnClose(WPARAM, LPARAM);

    const CString m_name;
    std::mutex m_lock; // the picture, written by the stepping thread, painted by the UI thread
    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

class ImageWindows {
public:
    static ImageWindows& Get();

    // Any thread: shows the picture in the window of that name, made when there is none.
    void Show(const CString& name, std::vector<uint32_t> pixels, int width, int height);
    // For tests: the window of that name, null while there is none.
    CImageWindow* Find(const CString& name);

private:
    std::mutex m_lock; // the map; the windows are the UI thread's
    std::map<std::string, std::unique_ptr<CImageWindow>> m_windows;
};
