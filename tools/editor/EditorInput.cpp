/*
 * Feeds pointer, button, key and focus events into the window system through one interface with
 * two implementations. The headless one tracks held buttons and modifiers itself and hands that
 * state over with each pointer, button and key event. The XTest one leaves state and time to the X
 * server, ignores the stamps and characters it is given, and waits for the server after each
 * request.
 */
#include "tools/editor/EditorInput.h"

#include "platform/window/HeadlessBackend.h"
#include "platform/window/RawEvent.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The server's state bits of the held modifiers and buttons, kept as a server would.
unsigned ModifierBit(unsigned long keysym)
{
    // Other keys give 0, so setting or clearing their bit in Key changes nothing.
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        return kRawShift;
    case XK_Control_L:
    case XK_Control_R:
        return kRawControl;
    case XK_Alt_L:
    case XK_Alt_R:
        return kRawAlt;
    default:
        return 0;
    }
}

// What the server's key lookup types with Control held: a letter or one of @ [ \ ] ^ _
// types its control code, as under X.
int TypedWithModifiers(int character, unsigned state)
{
    // With Control held 'c' (0x63) becomes 3. Digits, and the -1 that stands for no character, lie
    // outside the range and pass unchanged.
    if ((state & kRawControl) && character >= '@' && character <= '~')
        return character & 0x1F;
    return character;
}

unsigned ButtonBit(unsigned button)
{
    // Button 1 gives bit 8 and button 5 bit 12, the positions of X's button masks; other numbers
    // have no bit.
    return button >= 1 && button <= 5 ? 1u << (7 + button) : 0;
}

class HeadlessInput final : public EditorInput {
public:
    explicit HeadlessInput(HeadlessBackend& backend) : m_backend(backend) {}

    void Move(POINT screen, uint32_t time) override { m_backend.MoveTo(screen, time, m_state); }
    void Button(unsigned button, bool press, uint32_t time) override
    {
        // The event carries the state from before it, as X events do: a left press does not show
        // its own bit, while the release does. The update therefore follows the call.
        m_backend.Button(button, press, time, m_state);
        if (press)
            m_state |= ButtonBit(button);
        else
            m_state &= ~ButtonBit(button);
    }
    void Key(unsigned keycode, unsigned long keysym, bool press, uint32_t time, int character) override
    {
        // Same order as for buttons: Control's own press goes out without the Control bit, and the
        // next key sees it.
        m_backend.Key(keycode, keysym, press, time, m_state, TypedWithModifiers(character, m_state));
        if (press)
            m_state |= ModifierBit(keysym);
        else
            m_state &= ~ModifierBit(keysym);
    }
    void FocusAway(uint32_t time) override { m_backend.FocusAway(0, time); }

private:
    HeadlessBackend& m_backend;
    unsigned m_state = 0;
};

class XTestInput final : public EditorInput {
public:
    explicit XTestInput(Display* display) : m_display(display) {}
    ~XTestInput() override { XCloseDisplay(m_display); }
    // The object owns its connection and closes it in the destructor, so a copy would close it
    // twice.
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    void Move(POINT screen, uint32_t) override
    {
        // Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds,
        // and CurrentTime is zero: no delay.
        XTestFakeMotionEvent(m_display, -1, screen.x, screen.y, CurrentTime);
        // XSync returns after the server has processed the request, so the injected events keep
        // the order of the calls.
        XSync(m_display, False);
    }
    void Button(unsigned button, bool press, uint32_t) override
    {
        XTestFakeButtonEvent(m_display, button, press ? True : False, CurrentTime);
        XSync(m_display, False);
    }
    void Key(unsigned keycode, unsigned long, bool press, uint32_t, int) override
    {
        XTestFakeKeyEvent(m_display, keycode, press ? True : False, CurrentTime);
        XSync(m_display, False);
    }
    void FocusAway(uint32_t) override
    {
        // Focus on PointerRoot follows the pointer's root window, so it no longer rests on a
        // window of this program.
        XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

} // namespace

std::unique_ptr<EditorInput> MakeHeadlessInput(HeadlessBackend& backend)
{
    return std::make_unique<HeadlessInput>(backend);
}

std::unique_ptr<EditorInput> MakeXTestInput()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        // Nothing owns the connection yet, so this path closes it by hand; after the next step
        // XTestInput does.
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<XTestInput>(display);
}
