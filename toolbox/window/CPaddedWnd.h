#pragma once
// A child window of the toolbox that paints through its own off-screen picture: a paint
// shows the cached picture and draws it anew only after Repaint released it.
#include "components/gui/draw/COffscreenBitmap.h"
#include "platform/window/CWnd.h"

#include <cstdint>

class CPaddedWnd : public CWnd {
public:
    const MessageMap* GetMessageMap() const override;
    // Releases the picture and, while the window is shown, paints at once.
    void Repaint();
    // How often the picture has been drawn anew.
    uint64_t GetRedrawCount() const { return m_redraws; }
    int ClientWidth() const { return GetClientRect().right; }
    int ClientHeight() const { return GetClientRect().bottom; }

protected:
    // Draws the whole picture.
    virtual void Paint(Gdiplus::Graphics* graphics) = 0;
    // The client size changed (the picture is already released).
    virtual void OnResized() {}

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    void ShowPicture(Gdiplus::Graphics* target);

    COffscreenBitmap m_offscreen;
    uint64_t m_redraws = 0;
};
