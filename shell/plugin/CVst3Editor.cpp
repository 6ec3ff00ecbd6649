/*
 * Shows the plug-in's editor inside a window the host supplies. Calls arrive on the host's thread;
 * making, opening, resizing, closing and destroying m_base all go through RunOnWindowThread, while
 * its size is read under the UI lock. The timer needs both a frame and an attached view, which may
 * come in either order, so attached() and setFrame() each try to register it. A tick delivers the
 * core's queued requests and, if one asks for it, has the host resize its frame.
 */
#include "shell/plugin/CVst3Editor.h"

#include "platform/win/UiLock.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowThread.h"
#include "shell/plugin/CPluginCore.h"
#include "view/CSchematicWnd.h"

#include <cstring>

using namespace vst3;

CVst3Editor::CVst3Editor(FUnknown* owner, CPluginCore& core)
    : m_owner(owner), m_core(core)
{
    RunOnWindowThread([&] {
        m_base = std::make_unique<CVstEditorBase>(core.GetSynth(), core.GetRootModule());
        m_base->Close(); // a made view is a closed editor until the host attaches it
    });
    // Taken last: if making m_base throws, the destructor does not run, and no reference is left
    // behind.
    m_owner->addRef();
}

CVst3Editor::~CVst3Editor()
{
    try {
        UnregisterTimer();
        RunOnWindowThread([this] { m_base.reset(); });
    } catch (...) {
    }
    // Released last, because m_base was built from the core's synth, which may go with this
    // reference.
    m_owner->release();
}

tresult CVst3Editor::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kInvalidArgument;
}

tresult CVst3Editor::attached(void* parent, FIDString type)
{
    try {
        if (!parent || isPlatformTypeSupported(type) != kResultTrue)
            return kInvalidArgument;
        bool opened = false;
        RunOnWindowThread([&] {
            opened = m_base->Open(NativeWindow(reinterpret_cast<uintptr_t>(parent)));
            if (opened)
                SyncAndDispatch(); // the first picture is on the server when we return
        });
        if (!opened)
            return kResultFalse;
        m_attached = true;
        RegisterTimer();
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

tresult CVst3Editor::removed()
{
    try {
        UnregisterTimer();
        RunOnWindowThread([this] { m_base->Close(); });
        m_attached = false;
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

tresult CVst3Editor::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    try {
        UiLockGuard ui;
        const ViewSize s = m_base->GetViewSize();
        *size = {0, 0, s.width, s.height};
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

tresult CVst3Editor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kResultOk;
    try {
        // Keeps ResizeHostFrame() from answering the host's own resize with another resizeView().
        m_inResize = true;
        const int width = newSize->getWidth(), height = newSize->getHeight();
        RunOnWindowThread([&] { m_base->OnResize(width, height); });
        m_inResize = false;
        return kResultOk;
    } catch (...) {
        m_inResize = false;
        return kResultFalse;
    }
}

tresult CVst3Editor::setFrame(IPlugFrame* frame)
{
    // The registered run loop came from the old frame, and RegisterTimer() does nothing while
    // m_runLoop is set.
    UnregisterTimer();
    m_frame = frame;
    if (m_attached)
        RegisterTimer();
    return kResultOk;
}

void CVst3Editor::RegisterTimer()
{
    if (!m_frame || m_runLoop)
        return;
    IRunLoop* loop = nullptr;
    if (m_frame->queryInterface(IRunLoop::iid.data(), reinterpret_cast<void**>(&loop)) != kResultOk || !loop)
        return;
    // The query gave us a reference: m_runLoop keeps it once the timer is registered, otherwise it
    // is given back at once.
    if (loop->registerTimer(this, kRequestTimerMs) == kResultOk)
        m_runLoop = loop;
    else
        loop->release();
}

void CVst3Editor::UnregisterTimer()
{
    if (!m_runLoop)
        return;
    m_runLoop->unregisterTimer(this);
    m_runLoop->release();
    m_runLoop = nullptr;
}

void CVst3Editor::onTimer()
{
    try {
        m_core.DeliverHostRequests();
        if (m_core.TakeEditorResizeRequest())
            ResizeHostFrame();
    } catch (...) {
    }
}

void CVst3Editor::ResizeHostFrame()
{
    if (m_inResize || !m_frame)
        return;
    ViewSize size{};
    {
        // The lock ends with this block, so that it is not held when the host calls back into
        // onSize(), which waits for the window thread.
        UiLockGuard ui;
        size = m_base->GetViewSize();
    }
    ViewRect rect{0, 0, size.width, size.height};
    m_frame->resizeView(this, &rect); // the host may call onSize back from here
}
