#pragma once
// An edit control placed over a part of another window: a single- or multi-line text
// with its caret and selection, its own font and colours, and password echo. It ends on
// Enter (single line), Tab, Escape (which first puts back the text it had when it got the
// focus), the loss of the focus, a click outside it, or its parent's destruction; its
// listener hears every change of the text and, once, the end, before the window goes.
// While it has the focus it holds the pointer, so a click anywhere reaches it. Window
// thread only.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/CWnd.h"
#include "platform/window/EditText.h"

#include <memory>
#include <string>

class IInPlaceEditListener {
public:
    virtual ~IInPlaceEditListener() = default;
    virtual void OnEditTextChanged() = 0;
    virtual void OnEditEnded() = 0;
};

class CInPlaceEdit : public CWnd {
public:
    explicit CInPlaceEdit(IInPlaceEditListener* listener) : m_listener(listener) {}
    ~CInPlaceEdit() override;

    // style: WS_CHILD (WS_VISIBLE) with ES_MULTILINE, ES_PASSWORD and the scrolling styles.
    BOOL CreateEdit(DWORD style, const RECT& rect, CWnd* parent, UINT controlId);
    UINT GetDlgCtrlID() const { return m_controlId; }

    // Colours as the system's controls take them (0x00BBGGRR).
    void SetColours(COLORREF text, COLORREF back);
    // Height: the font's cell in pixels, 0 for the client area's height. Style: bold 1,
    // italic 2. A face that is not installed falls back to Arial.
    void SetFontSpec(const std::string& face, int style, float height);
    // Sets the text without reporting a change, all of it selected.
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const { return m_text.WindowText(); }
    void SelectAll();
    // Reports the end once (unless the listener is already told), gives the focus back to
    // the parent, then destroys the window. Nothing once the window is gone.
    void EndEdit();
    // No more reports, as when the listener goes first.
    void DetachListener() { m_listener = nullptr; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Multiline() const { return (m_style & ES_MULTILINE) != 0; }
    void OnKeyDown(WPARAM vk);
    void OnChar(WPARAM c);
    void OnLButtonDown(LPARAM point);
    void Changed();
    void CaretMoved();
    void NotifyEnd();
    void Paint();

    // Layout, in client pixels.
    std::string Shown(size_t from, size_t to) const; // '*' for each character in password echo
    float TextWidth(Gdiplus::Graphics& g, size_t lineStart, size_t offset) const;
    int LineHeight() const;
    size_t OffsetAt(POINT client);
    void ScrollToCaret(Gdiplus::Graphics& g);
    void PaintLine(Gdiplus::Graphics& g, size_t start, size_t end, float y);

    IInPlaceEditListener* m_listener;
    EditText m_text;
    std::string m_savedText; // the text when the focus came: Escape puts it back
    DWORD m_style = 0;
    UINT m_controlId = 0;
    Gdiplus::ARGB m_textColour = 0xFF000000;
    Gdiplus::ARGB m_backColour = 0xFFFFFFFF;
    std::unique_ptr<Gdiplus::Font> m_font;
    // Widths that count trailing spaces, on one line.
    const Gdiplus::StringFormat m_format{Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                                         Gdiplus::StringFormatFlagsNoWrap};
    int m_cellHeight = 0;
    float m_scrollX = 0;
    size_t m_firstLine = 0; // the line at the top of a multi-line control
    bool m_notified = false;
    bool m_ending = false;
};
