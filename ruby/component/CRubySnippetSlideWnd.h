#pragma once
// The snippet button's slide on the schematic's view: each tick of the timer of this
// hidden child of the view draws one frame over the Ruby component's top-right corner (the
// corner as drawn without the button, the button over it at the slide's offset) straight
// onto the view. A hidden window takes no input, so the slide never stands in the way of
// a press. When the slide is over the window goes and the corner is repainted. UI
// thread.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/CWnd.h"
#include "ruby/component/RubySnippetSlide.h"

#include <functional>
#include <memory>

class CRubySnippetSlideWnd : public CWnd {
public:
    static constexpr UINT_PTR kFrameTimer = 1;

    // `repaint` has the view draw the corner as it is again once the slide ends.
    CRubySnippetSlideWnd(std::unique_ptr<Gdiplus::Bitmap> corner, std::unique_ptr<Gdiplus::Bitmap> button,
                         const RubySnippetSlide& slide, std::function<void()> repaint);
    ~CRubySnippetSlideWnd() override;

    // Plays over `corner` of the view's client area, the first frame at once; false when
    // the window could not be made or the slide is already over.
    bool Start(CWnd& view, const RECT& corner);
    // Ends the slide where it is and has the corner repainted.
    void Stop();
    const RubySnippetSlide& Slide() const { return m_slide; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawFrame();

    std::unique_ptr<Gdiplus::Bitmap> m_corner;
    std::unique_ptr<Gdiplus::Bitmap> m_button;
    RubySnippetSlide m_slide;
    std::function<void()> m_repaint;
    CWnd* m_view = nullptr;
    RECT m_area{};
};
