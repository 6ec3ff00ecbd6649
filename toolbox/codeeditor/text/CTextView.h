#pragma once
// The code editor's text view: a window over a CTextBuffer with a caret and a selection
// moved by the keys and the mouse, scrolling by keys and the wheel, typing in
// Windows-1252, tab characters drawn expanded to the tab stops, undo and redo through the
// buffer's groups, and cut, copy and paste through the clipboard layer. Every key that
// changes the text is one group of the buffer's history, closed with the edit kind below;
// the view hears each closed group through OnEditOperation.
//
// Text is drawn in a fixed-pitch font cell by cell: a character's column counts the tab
// stops, its pixel is the margin's width plus (column - first visible column) times the
// character width. Colours are asked for by palette index (GetColour), the margin, the
// line's background and the drawing of a line are hooks a derived view replaces.
// Window thread only.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/CWnd.h"
#include "platform/window/DialogService.h"
#include "toolbox/codeeditor/text/CTextBuffer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CTextView : public CWnd {
public:
    using Position = CTextBuffer::Position;

    // The kinds of edit the view closes its groups with.
    enum EditKind : int {
        kEditUnknown = 0,
        kEditPaste = 1,
        kEditCut = 3,
        kEditTyping = 4,
        kEditBackspace = 5,
        kEditReplace = 8,
        kEditDelete = 9,
    };
    // Palette indexes the view itself draws with.
    enum PaletteIndex : int {
        kColourBackground = 0,
        kColourText = 1,
        kColourSelectionBack = 5,
        kColourSelectionText = 6,
    };

    CTextView();
    ~CTextView() override;

    // The text the view shows and edits; not owned, null for none. The view becomes the
    // buffer's edit listener.
    void AttachBuffer(CTextBuffer* buffer);
    CTextBuffer* GetBuffer() const { return m_buffer; }

    BOOL CreateView(DWORD style, const RECT& rect, CWnd* parent, UINT controlId);
    UINT GetDlgCtrlID() const { return m_controlId; }

    // The font by face (an alias of the platform's table works) and cell height in pixels,
    // at least 1. The metrics are measured again when next needed.
    void SelectFont(const std::string& face, int height);
    int GetLineHeight();
    int GetCharWidth();
    int GetTabSize() const { return m_tabSize; }
    void SetTabSize(int size);

    Position GetCursorPos() const { return m_caret; }
    // The caret to a position (clamped), the selection emptied, the caret made visible.
    void SetCursorPos(Position at);
    // The selection from anchor to caret, both clamped; the caret goes to `caret`.
    void SetSelection(Position anchor, Position caret);
    Position GetSelectionStart() const { return std::min(m_anchor, m_caret); }
    Position GetSelectionEnd() const { return std::max(m_anchor, m_caret); }
    bool IsSelection() const { return m_anchor != m_caret; }
    std::string GetSelectedText() const;
    void SelectAll();

    int GetTopLine() const { return m_topLine; }
    int GetOffsetChar() const { return m_offsetChar; }
    // The lines and columns that fit the client area (at least 1 each).
    int GetScreenLines();
    int GetScreenChars();
    // `line` becomes the first visible one (clamped into the text).
    void ScrollToLine(int line);
    void EnsureVisible(Position at);

    // The column of a position with tabs expanded, and the position nearest a column.
    int CalculateColumn(Position at) const;
    Position PositionAtColumn(int line, int column) const;
    // The text position nearest a client point, and a position's client point (its cell's
    // top left).
    Position ClientToText(POINT client);
    POINT TextToClient(Position at);

    virtual void Copy();
    virtual void Cut();
    virtual void Paste();
    virtual void Undo();
    virtual void Redo();
    bool CanUndo() const { return m_buffer && m_buffer->CanUndo(); }
    bool CanRedo() const { return m_buffer && m_buffer->CanRedo(); }

    // Find, replace and go to line: the dialog service asks the user (Ctrl+F, Ctrl+H,
    // Ctrl+G); F3 and Shift+F3 look again for the last text. While one of these dialogs is
    // open, IsDialogOpen answers true.
    void OnEditFind();
    void OnEditReplace();
    void OnEditGoToLine();
    void OnEditRepeat(bool backwards);
    bool IsDialogOpen() const { return m_dialogOpen; }
    // Selects the next match after the selection (before it when backwards), going round
    // the text's end; false, and nothing changes, when there is none. A match lies within
    // one line; whole words have no letter, digit or '_' on either side.
    bool FindText(const FindRequest& what);
    // Replaces the selection when it is a match and selects the next match.
    bool ReplaceNext(const ReplaceRequest& what);
    // Every match replaced in one step of kind kEditReplace; answers how many.
    int ReplaceAll(const ReplaceRequest& what);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Hooks a derived view replaces.
    virtual Gdiplus::ARGB GetColour(int index) const;
    virtual int GetMarginWidth() { return 0; }
    // The margin of one row: `line` -1 for rows below the text.
    virtual void DrawMargin(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, int line);
    // The background of a line: palette 0 unless a derived view says otherwise.
    virtual Gdiplus::ARGB GetLineBackground(int line);
    // A line's text in its row: by default all of it in palette 1.
    virtual void DrawLineText(Gdiplus::Graphics& g, const Gdiplus::RectF& row, int line);
    // After each closed group of the buffer: its kind and the text it inserted.
    virtual void OnEditOperation(int /*kind*/, std::string_view /*inserted*/) {}

    // Characters `first` to `last` (inclusive) of a line in `colour`, the selected ones on
    // palette 5 in palette 6, each at its column.
    void DrawTextPart(Gdiplus::Graphics& g, const Gdiplus::RectF& row, int line, int first, int last,
                      Gdiplus::ARGB colour);
    Gdiplus::Font* GetFont() { return m_font.get(); }
    // The rows from line `from` down to the window's bottom repainted, margin included.
    void InvalidateLines(int from);
    // The rows of lines `first` to `last` repainted, those in view.
    void InvalidateLineRange(int first, int last);
    // The visible rows from the top line into `area` of `g`, each composed in one row
    // bitmap kept from paint to paint (discarded afterwards with `release`).
    void PaintRows(Gdiplus::Graphics& g, const RECT& area, bool release);
    // A view without a window takes its visible lines and columns from this area while it
    // is set; none goes back to the window's client area.
    void SetRenderArea(const std::optional<RECT>& area) { m_renderArea = area; }
    RECT ClientArea() const { return m_renderArea ? *m_renderArea : GetClientRect(); }

private:
    bool OnEditingKey(int vk, bool shift, bool ctrl);
    bool OnMovingKey(int vk, bool shift, bool ctrl);
    void OnChar(WPARAM c);
    void OnLButtonDown(LPARAM point, bool doubleClick);
    void OnMouseMove(WPARAM flags, LPARAM point);
    void OnMouseWheel(WPARAM wParam);
    // Replaces the selection by `text` in one group of `kind`; the caret after it.
    void ReplaceSelection(std::string_view text, int kind);
    // After an edit from line `first` to `last` of a text that had `linesBefore` lines:
    // those rows repainted, or every row from `first` down when lines came or went.
    void InvalidateEdit(int first, int last, int linesBefore);
    // Deletes the selection, or the range from the caret to `to` when there is none.
    void DeleteRange(Position to, int kind);
    void MoveCaret(Position to, bool extend, bool keepColumn = false);
    Position WordStart(Position at) const;
    Position WordEnd(Position at) const;
    Position WordLeft(Position at) const;
    Position WordRight(Position at) const;
    void ScrollBy(int lines);
    bool MatchesAt(Position at, const CString& text, bool matchCase, bool wholeWord) const;
    std::optional<Position> NextMatch(Position from, const FindRequest& what) const;
    // The selection when it is part of one line, else the last text looked for.
    CString OfferedText() const;
    void CalcMetrics();
    void Paint();
    void DrawCaret(Gdiplus::Graphics& g);

    CTextBuffer* m_buffer = nullptr;
    UINT m_controlId = 0;
    std::string m_face = "Courier New";
    int m_fontHeight = 16;
    std::unique_ptr<Gdiplus::Font> m_font;
    int m_lineHeight = -1;
    int m_charWidth = -1;
    float m_glyphLead = 0; // the space DrawString leaves before a glyph
    int m_tabSize = 4;
    Position m_caret, m_anchor;
    int m_idealColumn = 0; // where Up and Down aim
    int m_topLine = 0;
    int m_offsetChar = 0;
    bool m_dragging = false;
    bool m_dialogOpen = false;
    std::optional<RECT> m_renderArea;
    std::unique_ptr<Gdiplus::Bitmap> m_rowBitmap;
    std::optional<FindRequest> m_lastFind;
    const Gdiplus::StringFormat m_format{Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                                         Gdiplus::StringFormatFlagsNoWrap};
    // Cleared by the destructor: a paste waits for another program meanwhile.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
