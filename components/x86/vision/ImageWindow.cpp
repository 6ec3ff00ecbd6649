/*
 * Keeps one window for each name and shows the last picture given to it. Show finds or makes the
 * CImageWindow, stores the pixels in it and has Present run on the UI thread, which creates the
 * system window if needed and invalidates it so that OnPaint draws the stored pixels. The picture
 * and the map of windows have separate locks, so painting one window does not hold up a lookup.
 */
#include "components/x86/vision/ImageWindow.h"

#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowThread.h"

#include <functional>

namespace {

// Window work now where this thread may do it, else on the UI thread later; the caller
// never waits for the UI thread (it may hold locks the UI thread wants).
void OnUiThread(std::function<void()> work)
{
    if (IsWindowThread()) {
        work();
    } else if (!UiThread::IsRunning()) {
        // With no UI thread running, posted work would have no thread to run it, so it is done
        // here under the UI lock.
        UiLockGuard ui;
        work();
    } else {
        PostToUiThread(std::move(work));
    }
}

} // namespace

void CImageWindow::SetPicture(std::vector<uint32_t> pixels, int width, int height)
{
    std::lock_guard lock(m_lock);
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
}

void CImageWindow::Present()
{
    // The size is copied out and the lock released before the window calls, because OnPaint takes
    // the same non-recursive lock and could be reached from one of them.
    int width = 0, height = 0;
    {
        std::lock_guard lock(m_lock);
        width = m_width;
        height = m_height;
    }
    if (width <= 0 || height <= 0)
        return;
    if (!IsWindow()) {
        WindowLayer* layer = WindowLayer::Get();
        if (!layer)
            return;
        const RECT work = layer->Backend().WorkArea();
        if (!CreateTopLevel({work.left, work.top, work.left + width, work.top + height}))
            return;
        SetWindowText(m_name);
    }
    SetWindowPos(0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    InvalidateRect(nullptr);
}

const MessageMap* CImageWindow::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CImageWindow, &CImageWindow::OnPaint>(WM_PAINT),
        OnMessage<CImageWindow, &CImageWindow::OnClose>(WM_CLOSE),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CImageWindow::OnPaint(WPARAM, LPARAM)
{
    CPaintScope paint(*this, true);
    Gdiplus::Graphics* target = paint.Graphics();
    std::lock_guard lock(m_lock);
    if (!target || m_width <= 0 || m_height <= 0)
        return 0;
    // The bitmap reads m_pixels in place, so the lock must last until DrawImage returns, and
    // m_pixels must hold at least m_width × m_height values. A row is four bytes a pixel without
    // padding: 640 pixels give a stride of 2560.
    Gdiplus::Bitmap picture(m_width, m_height, m_width * 4, Gdiplus::PixelFormat32bppRGB,
                            reinterpret_cast<BYTE*>(m_pixels.data()));
    target->DrawImage(&picture, 0, 0);
    return 0;
}

LRESULT CImageWindow::OnClose(WPARAM, LPARAM)
{
    // The window stays: the next image shows it again.
    ShowWindow(SW_HIDE);
    return 0;
}

ImageWindows& ImageWindows::Get()
{
    // Never destroyed: its windows stay open for the life of the process.
    static auto* const windows = new ImageWindows;
    return *windows;
}

void ImageWindows::Show(const CString& name, std::vector<uint32_t> pixels, int width, int height)
{
    CImageWindow* window = nullptr;
    {
        std::lock_guard lock(m_lock);
        std::unique_ptr<CImageWindow>& slot = m_windows[std::string(name.GetString())];
        if (!slot)
            slot = std::make_unique<CImageWindow>(name);
        window = slot.get();
    }
    window->SetPicture(std::move(pixels), width, height);
    // The plain pointer stays valid until the posted call runs, since entries are never erased and
    // the map is never destroyed.
    OnUiThread([window] { window->Present(); });
}

CImageWindow* ImageWindows::Find(const CString& name)
{
    std::lock_guard lock(m_lock);
    const auto it = m_windows.find(std::string(name.GetString()));
    return it == m_windows.end() ? nullptr : it->second.get();
}
