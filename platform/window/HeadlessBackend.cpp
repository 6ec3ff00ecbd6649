/*
 * Imitates a window system in memory: windows are entries in a map, and the screen is the pictures
 * of the top-level ones. Calls such as MoveTo, Button, Key and DragEnter play the user or another
 * client and queue raw events, which NextEvent hands out oldest first. Where input goes depends on
 * shared state: the stacking order in m_order, the window last found under the pointer, the focus
 * and the two grabs. Drag answers and pointer warps are recorded rather than sent anywhere.
 */
#include "platform/window/HeadlessBackend.h"

#include <algorithm>

NativeWindow HeadlessBackend::Create(const NativeCreate& create)
{
    if (create.parent && !m_windows.count(create.parent))
        return 0;
    const NativeWindow id = m_next++;
    Window& w = m_windows[id];
    // A popup's parent must exist but is not kept. With parent 0 its rect is in screen
    // coordinates, it has a picture of its own, and it outlives a Destroy of that parent.
    w.parent = create.popup ? 0 : create.parent;
    w.rect = create.rect;
    w.visible = create.visible;
    w.popup = create.popup;
    // The order runs from bottom to top, so a new window starts above the others.
    m_order.push_back(id);
    SizePicture(id);
    return id;
}

void HeadlessBackend::Destroy(NativeWindow window)
{
    if (m_keyboardGrab == window)
        m_keyboardGrab = 0;
    if (!m_windows.count(window))
        return;
    // The loop walks a copy because each nested Destroy erases from m_order. The count check comes
    // first, since operator[] would create an entry for a window already gone. Children go before
    // their parent, and so do their Destroyed events.
    for (const NativeWindow child : std::vector(m_order))
        if (m_windows.count(child) && m_windows[child].parent == window)
            Destroy(child);
    m_windows.erase(window);
    m_dropWindows.erase(window);
    std::erase(m_order, window);
    if (m_grab == window)
        m_grab = 0;
    // Cross then sends no Leave to a window that no longer exists.
    if (m_under == window)
        m_under = 0;
    RawEvent gone;
    gone.kind = RawKind::Destroyed;
    gone.window = window;
    Queue(gone);
}

NativeWindow HeadlessBackend::CreateForeign(const RECT& rect)
{
    return Create({0, false, rect, true});
}

void HeadlessBackend::KillForeign(NativeWindow window) { Destroy(window); }

void HeadlessBackend::SetGeometry(NativeWindow window, const RECT& rect)
{
    if (auto it = m_windows.find(window); it != m_windows.end()) {
        it->second.rect = rect;
        SizePicture(window);
    }
}

void HeadlessBackend::Show(NativeWindow window, bool visible)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.visible = visible;
}

bool HeadlessBackend::Reparent(NativeWindow window, NativeWindow parent, POINT at)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end() || (parent && !m_windows.count(parent)))
        return false;
    it->second.parent = parent;
    const RECT r = it->second.rect;
    // The size is kept and only the corner moves: a 100 by 50 window put at (10, 20) gets the rect
    // {10, 20, 110, 70}.
    it->second.rect = {at.x, at.y, at.x + r.Width(), at.y + r.Height()};
    SizePicture(window);
    return true;
}

POINT HeadlessBackend::ScreenOrigin(NativeWindow window)
{
    POINT p;
    // Each rect is relative to its parent, so the corners add up along the chain: a child at (10,
    // 20) in a top-level window at (100, 50) starts at (110, 70).
    for (NativeWindow w = window; w && m_windows.count(w); w = m_windows.at(w).parent) {
        p.x += m_windows.at(w).rect.left;
        p.y += m_windows.at(w).rect.top;
    }
    return p;
}

NativeWindow HeadlessBackend::TopOf(NativeWindow window) const
{
    while (m_windows.count(window) && m_windows.at(window).parent)
        window = m_windows.at(window).parent;
    return window;
}

void HeadlessBackend::SizePicture(NativeWindow window)
{
    Window& w = m_windows.at(window);
    // Only top-level windows hold pixels; what a child draws lands in its top's picture. The
    // picture is zeroed whenever this runs, so even a SetGeometry that only moves a top-level
    // window loses what was drawn and needs a repaint.
    if (w.parent == 0)
        w.picture.assign(size_t(std::max(0, w.rect.Width())) * size_t(std::max(0, w.rect.Height())), 0u);
    else
        w.picture.clear();
}

void HeadlessBackend::PutImage(NativeWindow window, const RECT& r, const uint32_t* pixels, int stridePixels)
{
    if (!m_windows.count(window))
        return;
    const NativeWindow top = TopOf(window);
    Window& t = m_windows.at(top);
    const POINT origin = ScreenOrigin(window);
    const POINT topOrigin = ScreenOrigin(top);
    const int width = t.rect.Width();
    const int height = t.rect.Height();
    // r is in the window's own coordinates and also indexes pixels, so the image must start at the
    // window's corner, not at r's. With a child at (10, 20) in a top 200 wide, its pixel (3, 4)
    // goes to (13, 24), index 4813. Clipping is against the top's size only, not the child's.
    for (int y = r.top; y < r.bottom; ++y) {
        const int ty = y + origin.y - topOrigin.y;
        if (ty < 0 || ty >= height)
            continue;
        for (int x = r.left; x < r.right; ++x) {
            const int tx = x + origin.x - topOrigin.x;
            if (tx >= 0 && tx < width)
                t.picture[size_t(ty) * size_t(width) + size_t(tx)] = pixels[size_t(y) * size_t(stridePixels) + size_t(x)];
        }
    }
}

const std::vector<uint32_t>& HeadlessBackend::Picture(NativeWindow top) const
{
    // An unknown window throws here; a child gives an empty picture.
    return m_windows.at(top).picture;
}

RECT HeadlessBackend::Geometry(NativeWindow window) const { return m_windows.at(window).rect; }

std::vector<uint32_t> HeadlessBackend::ScreenPicture(const RECT& area) const
{
    const int width = std::max<LONG>(0, area.Width()), height = std::max<LONG>(0, area.Height());
    std::vector<uint32_t> out(size_t(width) * size_t(height), 0xFF000000u);
    // Going from bottom to top lets higher windows overwrite lower ones. Children are skipped, as
    // their pixels are already in their top's picture.
    for (const NativeWindow id : m_order) {
        const auto it = m_windows.find(id);
        if (it == m_windows.end() || it->second.parent || !it->second.visible)
            continue;
        const Window& w = it->second;
        const int stride = w.rect.Width();
        for (int y = std::max(area.top, w.rect.top); y < std::min(area.bottom, w.rect.bottom); ++y)
            for (int x = std::max(area.left, w.rect.left); x < std::min(area.right, w.rect.right); ++x) {
                // For an area starting at x 100 and a window at x 90, the first pixel copied on a
                // row is the window's column 10, written to column 0.
                const size_t from = size_t(y - w.rect.top) * size_t(stride) + size_t(x - w.rect.left);
                if (from < w.picture.size())
                    out[size_t(y - area.top) * size_t(width) + size_t(x - area.left)] = w.picture[from] | 0xFF000000u;
            }
    }
    return out;
}

bool HeadlessBackend::Visible(NativeWindow window) const
{
    return m_windows.count(window) && m_windows.at(window).visible;
}

NativeWindow HeadlessBackend::Parent(NativeWindow window) const
{
    return m_windows.count(window) ? m_windows.at(window).parent : 0;
}

bool HeadlessBackend::Viewable(NativeWindow window) const
{
    // One hidden ancestor is enough to make a window not viewable, and both grabs are refused on
    // such a window. The count check in the body guards the at() of the loop's step.
    for (NativeWindow w = window; w; w = m_windows.at(w).parent)
        if (!m_windows.count(w) || !m_windows.at(w).visible)
            return false;
    return true;
}

bool HeadlessBackend::GrabPointer(NativeWindow window, uint32_t)
{
    if (!Viewable(window))
        return false;
    m_grab = window;
    return true;
}

void HeadlessBackend::UngrabPointer(uint32_t) { m_grab = 0; }

bool HeadlessBackend::GrabKeyboard(NativeWindow window, uint32_t)
{
    if (!Viewable(window))
        return false;
    m_keyboardGrab = window;
    return true;
}

void HeadlessBackend::BreakGrab()
{
    if (!m_grab)
        return;
    RawEvent broken;
    broken.kind = RawKind::GrabBroken;
    broken.window = m_grab;
    m_grab = 0;
    Queue(broken);
}

void HeadlessBackend::FocusAway(NativeWindow to, uint32_t time)
{
    const NativeWindow from = m_focus;
    m_focus = to;
    // Only the window losing the focus hears of it here; nothing is queued when none had it or
    // when it stays put.
    if (!from || from == to)
        return;
    RawEvent out;
    out.kind = RawKind::LostFocus;
    out.window = from;
    out.time = time;
    Queue(out);
}

NativeWindow HeadlessBackend::DeepestAt(NativeWindow window, POINT p) const
{
    // Searched from the top of the stack down, so of two overlapping siblings the higher one wins;
    // the search then goes on among its children.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const Window& child = m_windows.at(*it);
        if (child.parent != window || !child.visible || child.popup)
            continue;
        const POINT o = const_cast<HeadlessBackend*>(this)->ScreenOrigin(*it);
        if (RECT{o.x, o.y, o.x + child.rect.Width(), o.y + child.rect.Height()}.Contains(p))
            return DeepestAt(*it, p);
    }
    return window;
}

NativeWindow HeadlessBackend::WindowAt(POINT p) const
{
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const Window& w = m_windows.at(*it);
        if (w.parent == 0 && w.visible && w.rect.Contains(p))
            return DeepestAt(*it, p);
    }
    return 0;
}

void HeadlessBackend::Queue(RawEvent event) { m_events.push_back(event); }

void HeadlessBackend::Cross(uint32_t time, unsigned state)
{
    const NativeWindow under = WindowAt(m_pointer);
    // Show, Raise and SetGeometry do not come through here, so a window that appears under a
    // resting pointer gets its Enter at the next move. Leave is queued before Enter, and both
    // carry the new position.
    if (under == m_under)
        return;
    RawEvent crossing;
    crossing.root = m_pointer;
    crossing.time = time;
    crossing.state = state;
    if (m_under) {
        crossing.kind = RawKind::Leave;
        crossing.window = m_under;
        Queue(crossing);
    }
    m_under = under;
    if (under) {
        crossing.kind = RawKind::Enter;
        crossing.window = under;
        Queue(crossing);
    }
}

void HeadlessBackend::MoveTo(POINT p, uint32_t time, unsigned state)
{
    m_pointer = p;
    Cross(time, state);
    RawEvent motion;
    motion.kind = RawKind::Motion;
    // A pointer grab matters only while the pointer is over none of our windows; over one, that
    // window gets the event even during a grab. With neither, the motion is dropped.
    motion.window = m_grab && !m_under ? m_grab : m_under;
    motion.root = p;
    motion.time = time;
    motion.state = state;
    if (motion.window)
        Queue(motion);
}

void HeadlessBackend::WarpPointer(POINT screen)
{
    m_warps.push_back(screen);
    // A warp is seen as an ordinary move, with its crossings and motion event, at time 0.
    MoveTo(screen, 0);
}

void HeadlessBackend::Button(unsigned button, bool press, uint32_t time, unsigned state)
{
    RawEvent e;
    e.kind = press ? RawKind::Press : RawKind::Release;
    // The window is the one found at the last move, so place the pointer with MoveTo before
    // pressing.
    e.window = m_grab && !m_under ? m_grab : m_under;
    e.root = m_pointer;
    e.button = button;
    e.time = time;
    e.state = state;
    if (e.window)
        Queue(e);
}

void HeadlessBackend::KeyElsewhere(unsigned keycode, unsigned long keysym, bool press)
{
    // Changes only which keys count as held and queues no event, as for a key pressed while
    // another client has the keyboard.
    if (press)
        m_heldKeys[keycode] = keysym;
    else
        m_heldKeys.erase(keycode);
}

void HeadlessBackend::MapKey(unsigned keycode, std::array<unsigned long, 4> levels)
{
    m_layout[keycode] = levels;
    RawEvent e;
    e.kind = RawKind::KeyboardMapping;
    Queue(e);
}

bool HeadlessBackend::KeyTyping(unsigned long keysym, unsigned& keycode, unsigned& level, unsigned long& level0)
{
    for (const auto& [code, levels] : m_layout)
        for (unsigned l = 0; l < levels.size(); ++l)
            if (levels[l] == keysym) {
                keycode = code;
                level = l;
                level0 = levels[0];
                return true;
            }
    return false;
}

void HeadlessBackend::HeldKeys(std::vector<HeldKey>& held)
{
    held.clear();
    for (const auto& [keycode, keysym] : m_heldKeys)
        held.push_back({keycode, keysym});
}

void HeadlessBackend::Key(unsigned keycode, unsigned long keysym, bool press, uint32_t time, unsigned state,
                          int character)
{
    KeyElsewhere(keycode, keysym, press); // the keyboard's state, whoever gets the event
    RawEvent e;
    e.kind = press ? RawKind::KeyDown : RawKind::KeyUp;
    // A keyboard grab comes before the focus, and the focus before the window under the pointer.
    e.window = m_keyboardGrab ? m_keyboardGrab : m_focus ? m_focus : m_under;
    e.root = m_pointer;
    e.keycode = keycode;
    e.keysym = keysym;
    e.time = time;
    e.state = state;
    e.character = character;
    if (e.window)
        Queue(e);
}

void HeadlessBackend::Expose(NativeWindow window, const RECT& r)
{
    RawEvent e;
    e.kind = RawKind::Exposed;
    e.window = window;
    e.area = r;
    Queue(e);
}

bool HeadlessBackend::NextEvent(RawEvent& event)
{
    if (m_events.empty())
        return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

bool HeadlessBackend::InputPending()
{
    // Repaints, destructions and layout changes do not count as input; the other kinds do, a lost
    // focus or a resize among them.
    return std::any_of(m_events.begin(), m_events.end(), [](const RawEvent& e) {
        return e.kind != RawKind::Exposed && e.kind != RawKind::Destroyed && e.kind != RawKind::KeyboardMapping;
    });
}

void HeadlessBackend::AcceptDrops(NativeWindow window, bool on)
{
    if (on && m_windows.count(window))
        m_dropWindows.insert(window);
    else
        m_dropWindows.erase(window);
}

void HeadlessBackend::AnswerDrag(const RawEvent& request, bool accept)
{
    m_dragAnswers.push_back({request.kind, request.dragSource, accept});
}

std::optional<std::string> HeadlessBackend::ReadDraggedList(const RawEvent&)
{
    // The count shows whether a receiver read the list once per drag or at every position.
    ++m_draggedListReads;
    return m_draggedList;
}

namespace {

RawEvent DragEvent(RawKind kind, NativeWindow to, NativeWindow source)
{
    RawEvent e;
    e.kind = kind;
    e.window = to;
    e.dragAddressed = to;
    e.dragSource = source;
    return e;
}

} // namespace

void HeadlessBackend::DragEnter(NativeWindow to, NativeWindow source, int version, bool offersFiles)
{
    RawEvent e = DragEvent(RawKind::DragEnter, to, source);
    // Passed on as given, so a caller can offer a version that DropReceiver ignores; the positions
    // that follow are then refused if no earlier drag from that source is still open.
    e.dragVersion = version;
    e.dragOffersFiles = offersFiles;
    Queue(e);
}

void HeadlessBackend::DragPosition(NativeWindow to, NativeWindow source, POINT root, uint32_t time)
{
    RawEvent e = DragEvent(RawKind::DragPosition, to, source);
    e.root = root;
    e.time = time;
    Queue(e);
}

void HeadlessBackend::DragLeave(NativeWindow to, NativeWindow source) { Queue(DragEvent(RawKind::DragLeave, to, source)); }

void HeadlessBackend::DragDrop(NativeWindow to, NativeWindow source, uint32_t time)
{
    RawEvent e = DragEvent(RawKind::DragDrop, to, source);
    e.time = time;
    Queue(e);
}

void HeadlessBackend::Raise(NativeWindow window)
{
    if (!m_windows.count(window))
        return;
    // Moving the window to the end puts it above its siblings. Its children need no move, as the
    // searches compare only windows with the same parent.
    std::erase(m_order, window);
    m_order.push_back(window);
}

void HeadlessBackend::ManagerResize(NativeWindow window, int width, int height)
{
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    // The top-left corner stays where it is. Unlike SetGeometry, this queues a Resized event,
    // since the change comes from outside the program and it has to be told.
    found->second.rect.right = found->second.rect.left + width;
    found->second.rect.bottom = found->second.rect.top + height;
    SizePicture(window);
    RawEvent e;
    e.kind = RawKind::Resized;
    e.window = window;
    e.area = {0, 0, width, height};
    Queue(e);
}

void HeadlessBackend::RequestClose(NativeWindow window)
{
    // Only asks: the window stays until someone calls Destroy.
    RawEvent e;
    e.kind = RawKind::CloseRequest;
    e.window = window;
    Queue(e);
}
