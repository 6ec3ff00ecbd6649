/*
 * Waits for a plug-in's edits to die down by polling them between rounds of the host's loop, and
 * finds the plug-in's window through Xlib. Both rest on the virtual methods of the concrete host.
 */
#include "tools/hostcommon/ScriptedEditor.h"

#include <X11/Xlib.h>

#include <thread>

namespace {

// Begun and ended edits so far.
int OpenEdits(const std::vector<HostEdit>& edits)
{
    int open = 0;
    for (const HostEdit& e : edits)
        open += e.kind == HostEdit::Kind::Begin ? 1 : e.kind == HostEdit::Kind::End ? -1 : 0;
    return open;
}

} // namespace

void ScriptedEditor::ServeUntilQuiet(const std::function<void()>& also, bool editsEnded)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + kEndEditLimit;
    size_t seen = Edits().size();
    Clock::time_point lastChange = Clock::now();
    while (Clock::now() < end) {
        std::this_thread::sleep_for(kServeSlice);
        ServeOnce();
        if (also)
            also();
        const std::vector<HostEdit> edits = Edits();
        if (edits.size() != seen) {
            seen = edits.size();
            lastChange = Clock::now();
        }
        // With editsEnded an open gesture keeps the loop going through any silence: Begin and
        // Perform sum to 1, the End brings 0, and 40 ms without a new edit must have passed as
        // well.
        if ((!editsEnded || OpenEdits(edits) <= 0) && Clock::now() - lastChange >= kQuietAfterStep)
            return;
    }
}

unsigned long ScriptedEditor::PluginWindow() const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Connection(), HostWindow(), &root, &parent, &children, &count))
        return 0;
    const unsigned long first = count > 0 ? children[0] : 0;
    if (children)
        XFree(children);
    return first;
}
