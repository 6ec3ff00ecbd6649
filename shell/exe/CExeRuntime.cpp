/*
 * Runs an exported program from start to end: the constructor reads the header and background, Run
 * builds the engine, opens the frame with the panel inside, sleeps until Quit and takes everything
 * down again. Run waits on its calling thread, while the window work it starts goes through
 * RunOnWindowThread. The two sides meet in m_quit, guarded by m_quitLock. The view holds on to the
 * engine, so windows close before ReleaseEngine.
 */
#include "shell/exe/CExeRuntime.h"

#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/window/WindowThread.h"
#include "platform/win/UiLock.h"
#include "shell/CVstEditorBase.h"
#include "shell/EmbeddedArchiveFormat.h"
#include "shell/PluginStartup.h"
#include "shell/exe/CExeFrame.h"
#include "shell/exe/ExeWindowIcon.h"
#include "view/CSchematicWnd.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The schematic window reads a zoom that is not a positive number as this one.
constexpr float kDefaultZoom = 8.0f;

int Side(float pixels)
{
    // 640.9 gives 640 and 0.4 gives 1. Infinity and NaN are sorted out first, as they have no int
    // value.
    return std::isfinite(pixels) ? std::clamp(int(std::trunc(pixels)), 1, 32767) : 1;
}

} // namespace

// The archive read to its end, keeping the last three bytes.
ExecutableBackground CExeRuntime::ReadBackground()
{
    ExecutableBackground background;
    ReadProcessSchematic([&](CArchive& ar) {
        std::array<BYTE, 64 * 1024> chunk{};
        std::array<BYTE, 3> last{};
        size_t total = 0;
        for (UINT n = 0; (n = ar.Read(chunk.data(), UINT(chunk.size()))) > 0; total += n)
            for (UINT i = n >= 3 ? n - 3 : 0; i < n; ++i)
                last = {last[1], last[2], chunk[i]};
        // A shorter archive leaves the background at its defaults.
        if (total >= 3) {
            background.red = last[0];
            background.green = last[1];
            background.blue = last[2];
        }
    });
    return background;
}

CExeRuntime::CExeRuntime() : m_header(ReadProcessHead<ExecutableHeader>()), m_background(ReadBackground()) {}

CExeRuntime::~CExeRuntime()
{
    CloseWindow();
    // There is no synth when Run was never called or has already released the engine.
    if (CSynth* synth = GetSynth())
        synth->SetExecutableWindowHook(nullptr);
    ReleaseEngine();
}

CPluginCore::ProductHead CExeRuntime::ReadProductHead(CArchive& ar)
{
    ExecutableHeader header;
    header.Load(ar);
    return ProductHeadOf(header);
}

bool CExeRuntime::Run()
{
    {
        // The inner block drops the lock before the window thread is called and before the long
        // wait for Quit.
        UiLockGuard lock;
        Build();
        const float zoom = GetSynth()->GetTopModule()->GetZoom();
        m_openingZoom = zoom > 0 && std::isfinite(zoom) ? zoom : kDefaultZoom;
        GetSynth()->SetExecutableWindowHook(this);
    }
    bool opened = false;
    RunOnWindowThread([&] { opened = OpenWindow(); });
    if (opened) {
        if (m_header.HasOption(ExecutableHeader::kFullScreen))
            RunOnWindowThread([&] { ToggleFullScreen(); });
        WaitForQuit();
    }
    // Also needed when opening failed, since OpenWindow may leave a frame behind.
    RunOnWindowThread([&] { CloseWindow(); });
    UiLockGuard lock;
    GetSynth()->SetExecutableWindowHook(nullptr);
    ReleaseEngine();
    return opened;
}

bool CExeRuntime::OpenWindow()
{
    CExeFrame::Look look;
    look.title = m_header.title;
    look.width = Side(m_header.width);
    look.height = Side(m_header.height);
    look.red = m_background.red;
    look.green = m_background.green;
    look.blue = m_background.blue;
    look.escapeQuits = m_header.HasOption(ExecutableHeader::kEscapeQuits);
    if (const std::vector<uint8_t>* icon = GetEmbeddedEntry(embedded_archive::kIconEntryName))
        look.icon = WindowIconOf(*icon);
    m_frame = std::make_unique<CExeFrame>(look, [this] { Quit(); });
    if (!m_frame->Open())
        return false;
    // Without a front panel, or when it fails to open, the frame still runs with its plain
    // background.
    if (GetRootModule() && GetRootModule()->HasFrontPanelGui()) {
        m_view = std::make_unique<CVstEditorBase>(GetSynth(), GetRootModule());
        if (m_view->Open(m_frame->Native()) && m_view->Window()) {
            m_view->Window()->SetParent(m_frame.get()); // its keys pass the frame first
            // A program's first window starts active: the panel takes the keys, and the
            // schematic's audio devices follow the engine whose window has the focus.
            m_view->Window()->SetFocus();
        }
    }
    return true;
}

void CExeRuntime::CloseWindow()
{
    if (m_view) {
        // Must come before Close and reset, while the view can still name its window. The frame
        // goes last because the panel was opened inside it.
        ForgetView(m_view->Window());
        m_view->Close();
        m_view.reset();
    }
    m_frame.reset();
}

void CExeRuntime::WaitForQuit()
{
    std::unique_lock<std::mutex> lock(m_quitLock);
    // The condition is tested before sleeping, so a Quit that came earlier ends the wait at once,
    // and a spurious wake-up does not.
    m_quitSignal.wait(lock, [this] { return m_quit; });
}

void CExeRuntime::ToggleFullScreen()
{
    RunOnWindowThread([this] {
        if (m_frame)
            m_frame->ToggleFullScreen();
    });
}

void CExeRuntime::SetZoom(float zoom)
{
    // Written as !(zoom > 0) so that NaN is refused too; zoom <= 0 would let it pass.
    if (!(zoom > 0) || !std::isfinite(zoom) || !GetSynth())
        return;
    RunOnWindowThread([this, zoom] {
        // The factor scales the size the window opened at: 1 shows the panel as exported.
        GetSynth()->GetTopModule()->SetZoom(m_openingZoom * zoom);
        if (!m_view || !m_frame || !m_frame->IsWindow())
            return;
        // The size is read after the new zoom is set, then given to the frame and the view alike.
        // With an opening zoom of 8, a factor of 1.5 sets 12, and repeating it sets 12 again.
        // SWP_NOMOVE makes the two zeros below meaningless, so the window stays where it is.
        m_view->PlacePanelAtOrigin();
        const ViewSize size = m_view->GetViewSize();
        m_frame->SetWindowPos(0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
        m_view->OnResize(size.width, size.height);
    });
}

void CExeRuntime::Quit()
{
    {
        // Setting the flag under the lock keeps the signal from falling between the waiter's test
        // and its sleep, where it would be lost.
        std::lock_guard<std::mutex> lock(m_quitLock);
        m_quit = true;
    }
    m_quitSignal.notify_all();
}
