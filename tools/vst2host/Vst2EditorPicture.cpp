#include "tools/vst2host/Vst2EditorPicture.h"

#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WindowPicture.h"
#include "tools/vst2host/Vst2Instance.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kIdleRounds = 3;

} // namespace

void WriteVst2EditorPicture(Vst2Instance& instance, const std::string& path, std::ostream& out)
{
    HostDisplay display = OpenHostDisplay();
    if (!display)
        throw HostError("no X display for the editor (is DISPLAY set?)");
    if (!(instance.Effect().flags & vst2::effFlagsHasEditor))
        throw HostError("the plug-in has no editor");
    vst2::Rect rect{};
    if (!instance.EditorRect(rect))
        throw HostError("the editor gave no size");
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        throw HostError("the editor gave no size");
    Display* d = display.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
    XMapWindow(d, window);
    XSync(d, False);
    instance.OnSizeWindow([d, window](int32_t w, int32_t h) {
        XResizeWindow(d, window, unsigned(std::max(1, w)), unsigned(std::max(1, h)));
        XSync(d, False);
        return true;
    });
    struct Closer {
        Vst2Instance& instance;
        Display* display;
        Window window;
        ~Closer()
        {
            instance.Dispatch(vst2::effEditClose);
            instance.OnSizeWindow(nullptr);
            XDestroyWindow(display, window);
        }
    } closer{instance, d, window};
    if (instance.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0)
        throw HostError("the editor did not open in the host's window");
    for (int round = 0; round < kIdleRounds; ++round)
        instance.Dispatch(vst2::effEditIdle);
    WriteWindowPicture(d, window, width, height, path);
    out << "wrote the editor's " << width << " x " << height << " picture to " << path << '\n';
}
