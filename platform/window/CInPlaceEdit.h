#pragma once
// An edit control placed over a part of another window: a single- or multi-line text
// with its caret and selection, its own font and colours, and password echo. It ends on
// Enter (single line), Tab, Escape (which first puts back the text it had when it got the
// focus), the loss of the focus, a click outside it, or its parent's destruction; its
// listener hears every change of the text and, once, the end, before the window goes.
//
// While it has the focus it holds the pointer among our windows (a click on any of them
// reaches it) without grabbing the server's pointer, and it holds the server's keyboard
// focus, which it gives back to the window that had it when it ends: in a plug-in our
// windows otherwise leave the focus to the host. Another client taking the focus ends it.
// A multi-line control without ES_AUTOHSCROLL wraps its lines at words. Window thread only.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/CWnd.h"
#include "platform/window/EditText.h"

#include <memory>
#include <string>
#include <vector>

class IInPlaceEditListener {
public:
    virtual ~IInPlaceEditListener() = default;
    virtual void OnEditTextChanged() = 0;
    // tab: it ended with Tab; clickThrough: with a click outside it.
    virtual void OnEditEnded(bool tab, bool clickThrough) = 0;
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
    // Reports the end once (unless the listener is already told), gives the focus back,
    // then destroys the window. Nothing once the window is gone.
    void EndEdit(bool tab = false, bool clickThrough = false);
    // No more reports, as when the listener goes first.
    void DetachListener() { m_listener = nullptr; }

    // The offset of the character boundary nearest a client point; characterUnder: of the
    // character under it.
    size_t OffsetAt(POINT client, bool characterUnder = false);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // One line as shown: a line of the text, or the part of it that a wrap puts on a row.
    struct Row {
        size_t start, end;
        bool wrapped; // the line goes on in the next row
    };

    bool Multiline() const { return (m_style & ES_MULTILINE) != 0; }
    bool Wraps() const { return Multiline() && !(m_style & ES_AUTOHSCROLL); }
    bool Password() const { return (m_style & ES_PASSWORD) != 0; }
    void OnKeyDown(WPARAM vk);
    bool OnEditingKey(int vk, bool shift, bool ctrl);
    bool OnMovingKey(int vk, bool shift, bool ctrl);
    void OnChar(WPARAM c);
    void OnLButtonDown(LPARAM point, bool doubleClick);
    void OnMouseMove(WPARAM flags, LPARAM point);
    void Copy();
    void Cut();
    void Paste();
    void Changed();
    void NotifyEnd(bool tab, bool clickThrough);
    void GiveFocusBack();
    void Paint();

    // Layout, in client pixels.
    std::u16string Shown(size_t from, size_t to) const; // U+25CF for each character of a password
    float TextWidth(Gdiplus::Graphics& g, size_t rowStart, size_t offset) const;
    int LineHeight() const;
    std::vector<Row> Rows(Gdiplus::Graphics& g) const;
    void WrapLine(Gdiplus::Graphics& g, size_t start, size_t end, float room, std::vector<Row>& rows) const;
    static size_t RowOf(const std::vector<Row>& rows, size_t offset);
    size_t OffsetInRow(Gdiplus::Graphics& g, const Row& row, float x, bool characterUnder) const;
    size_t VerticalTarget(int rowsDown);
    void ScrollToCaret(Gdiplus::Graphics& g, const std::vector<Row>& rows);
    void PaintRow(Gdiplus::Graphics& g, const Row& row, float y);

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
    size_t m_firstRow = 0; // the row at the top of a multi-line control
    NativeWindow m_focusHolder = 0; // who had the server's focus before us
    bool m_holdsServerFocus = false;
    bool m_dragging = false;
    bool m_notified = false;
    bool m_ending = false;
    // Cleared by the destructor: a paste waits for another program, and anything may
    // happen to the control meanwhile.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
