/*
 * Gives the plug-in's editor a parent window, keeps it served through idle calls and reads back
 * its picture and edits. The constructor either completes or throws leaving no window behind; the
 * destructor runs only after a completed one and undoes its steps in reverse.
 */
#include "tools/vst2host/Vst2EditorSession.h"

#include "tools/hostcommon/HostError.h"
#include "tools/vst2host/Vst2Instance.h"

#include <X11/Xlib.h>

#include <algorithm>

Vst2EditorSession::Vst2EditorSession(Vst2Instance& instance) : m_instance(instance), m_display(OpenHostDisplay())
{
    if (!m_display)
        throw HostError("no X display for the editor (is DISPLAY set?)");
    if (!(instance.Effect().flags & vst2::effFlagsHasEditor))
        throw HostError("the plug-in has no editor");
    vst2::Rect rect{};
    if (!instance.EditorRect(rect))
        throw HostError("the editor gave no size");
    m_width = rect.right - rect.left;
    m_height = rect.bottom - rect.top;
    if (m_width <= 0 || m_height <= 0)
        throw HostError("the editor gave no size");
    Display* d = m_display.get();
    m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, unsigned(m_width), unsigned(m_height), 0, 0, 0);
    XMapWindow(d, m_window);
    XSync(d, False);
    // Set before the editor opens, because it may ask for a size while opening. X rejects a zero
    // width or height, hence the floor of 1.
    instance.OnSizeWindow([this, d](int32_t w, int32_t h) {
        XResizeWindow(d, m_window, unsigned(std::max(1, w)), unsigned(std::max(1, h)));
        XSync(d, False);
        return true;
    });
    if (instance.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(m_window)) == 0) {
        // The destructor does not run when a constructor throws, so the handler holding this and
        // the window are dropped here.
        instance.OnSizeWindow(nullptr);
        XDestroyWindow(d, m_window);
        throw HostError("the editor did not open in the host's window");
    }
    m_open = true;
}

Vst2EditorSession::~Vst2EditorSession()
{
    // The editor closes while its parent window still exists.
    if (m_open)
        m_instance.Dispatch(vst2::effEditClose);
    m_instance.OnSizeWindow(nullptr);
    XDestroyWindow(m_display.get(), m_window);
}

void Vst2EditorSession::ServeOnce() { m_instance.Dispatch(vst2::effEditIdle); }

void Vst2EditorSession::WritePicture(const std::string& path, std::ostream& out)
{
    WriteWindowPicture(m_display.get(), m_window, m_width, m_height, path);
    out << "wrote the editor's " << m_width << " x " << m_height << " picture to " << path << '\n';
}

std::vector<HostEdit> Vst2EditorSession::Edits() const
{
    std::vector<HostEdit> edits;
    // The instance's list is copied, not drained, so it also holds edits from before this session.
    for (const Vst2Edit& e : m_instance.Edits()) {
        const auto id = uint32_t(e.index);
        if (e.kind == Vst2Edit::Kind::Begin)
            edits.push_back({HostEdit::Kind::Begin, id});
        else if (e.kind == Vst2Edit::Kind::End)
            edits.push_back({HostEdit::Kind::End, id});
        else
            edits.push_back({HostEdit::Kind::Perform, id, e.value});
    }
    return edits;
}
