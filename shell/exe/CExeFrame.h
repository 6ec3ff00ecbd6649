#pragma once
// The executable's top-level window: framed by the window manager, titled, filled with
// the product's background colour where the panel does not cover it, and asking its
// owner to end when the manager closes it or, when the product allows, on Escape. Every
// call runs on the window thread.
#include "platform/window/CWnd.h"

#include <cstdint>
#include <functional>
#include <vector>

class CExeFrame : public CWnd {
public:
    struct Look {
        CString title;
        int width = 1;
        int height = 1;
        uint8_t red = 255, green = 255, blue = 255;
        bool escapeQuits = false;
        // The window's icon as the manager reads it (width, height, pixels); none when
        // empty.
        std::vector<unsigned long> icon;
    };
    // quit is called (on the window thread) when the window asks to end.
    CExeFrame(const Look& look, std::function<void()> quit);
    ~CExeFrame() override;

    // Made, titled and shown in the middle of the work area; false without a display.
    bool Open();
    // Asks the window manager to switch full screen on or off.
    void ToggleFullScreen();

    BOOL PreTranslateMessage(MSG* msg) override;
    const MessageMap* GetMessageMap() const override;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnKeyDown(WPARAM key, LPARAM);

    Look m_look;
    std::function<void()> m_quit;
};
