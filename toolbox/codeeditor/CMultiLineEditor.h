#pragma once
// The code editor the code, Ruby and multi-line text components embed: the text view with
// a fixed palette, a margin of zero-padded line numbers and round markers, per-line marker
// flags with their line backgrounds, bookmarks toggled from the margin, and each line drawn
// in the colour runs its owner's colouring gave it. It tells its owner of every change of
// the text and, when it loses the focus to anything but its own dialogs, of the edit as a
// pair of states.
//
// The flag word of a line: bits 0-7 error marks, 8-15 warning marks, 16-20 note marks,
// 21-30 numbered bookmarks 0 to 9, 31 the plain bookmark. The margin and the background
// show the first group set in that order.
// Window thread only.
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/IEmbeddedEditor.h"
#include "engine/protocol/IMultiLineEditor.h"
#include "toolbox/codeeditor/ColourSpanList.h"
#include "toolbox/codeeditor/text/CTextView.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMultiLineEditor : public CTextView, public IMultiLineEditor {
public:
    // Palette indexes beyond the view's own.
    enum MarginPalette : int {
        kColourMargin = 2,
        kColourLineNumber = 3,
        kColourSeparator = 4,
        kColourBookmark = 7,
        kColourBookmarkText = 8,
        kColourNote = 9,
        kColourNoteText = 10,
        kColourWarning = 11,
        kColourWarningText = 12,
        kColourError = 13,
        kColourErrorText = 14,
    };
    static constexpr uint32_t kErrorMarks = 0xFFu, kWarningMarks = 0xFF00u, kNoteMarks = 0x1F0000u;
    static constexpr uint32_t kNumberedBookmarks = 0x7FE00000u, kPlainBookmark = 0x80000000u;
    static constexpr uint32_t kBookmarks = kNumberedBookmarks | kPlainBookmark;

    // `owner` is not owned and may be null.
    explicit CMultiLineEditor(IEmbeddedEditor* owner);
    ~CMultiLineEditor() override;

    CTextBuffer& Text() { return m_text; }
    // The whole text replaced, with no history.
    void SetText(std::string_view text);
    // The whole text, lines joined with CR LF.
    std::string GetText() const { return m_text.GetText(); }
    void SaveState(CMultiLineStateData& state) override;
    // The text, the markers (those of lines outside the text skipped) and the first line
    // shown (clamped into the text).
    void RestoreState(const CMultiLineStateData& state) override;

    // Without a window: paints the editor into `rect` of `g` at the schematic's zoom, the
    // margin shown only where the rectangle has room for it. With a window: nothing.
    // Failures of the graphics stay in its last status; nothing is thrown.
    void RenderToGraphics(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, float zoom) override;
    // Whether the text goes on below the last visible line (without a window: as the last
    // render left it).
    bool HasMoreBelow() override;
    int GetTopLine() const override { return CTextView::GetTopLine(); }
    void PutCaretOnLine(int line) override;
    CWnd* CreateEditingWindow(CWnd& parent, const RECT& rect, UINT id) override;

    // The colour pass: with the owner's colouring object, every line's runs replaced and
    // error mark 0 set on the line the object answers (or cleared); without one, nothing.
    // An editing window is repainted.
    void Recolour() override;

    // The runs of each line, index = line number; a line without a list is drawn black.
    std::vector<ColourSpanList>& GetLineRuns() { return m_lineRuns; }

    // A negative line clears mark n of the group; with `move` the mark leaves every other line.
    void SetErrorMark(int line, int n, bool move) { SetMark(line, n, move, 0, kErrorMarks); }
    void SetWarningMark(int line, int n, bool move) { SetMark(line, n, move, 8, kWarningMarks); }
    void SetNoteMark(int line, int n, bool move) { SetMark(line, n, move, 16, kNoteMarks); }
    // Mark n of the group off every line; a negative n clears the whole group.
    void ClearErrorMarks(int n) { ClearMarks(n, 0, kErrorMarks); }
    void ClearWarningMarks(int n) { ClearMarks(n, 8, kWarningMarks); }
    void ClearNoteMarks(int n) { ClearMarks(n, 16, kNoteMarks); }
    // n < 0 toggles the plain bookmark (set only on a line without a numbered one); 0 to 9
    // toggles numbered bookmark n, which then marks this line only.
    void ToggleBookmark(int line, int n);
    bool HasBookmarks() const { return m_hasBookmarks; }

    bool IsMarginShown() const { return m_marginShown; }
    void ShowMargin(bool shown);
    // The digits the line numbers are padded to: those of the line count, at least 2.
    int GetDigitCount();
    // The digits' width plus a character's gap before the text with the margin shown, else
    // half a character.
    int GetMarginWidth() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paste() override;
    void Cut() override;
    void Undo() override;
    void Redo() override;

protected:
    Gdiplus::ARGB GetColour(int index) const override;
    void DrawMargin(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, int line) override;
    Gdiplus::ARGB GetLineBackground(int line) override;
    void DrawLineText(Gdiplus::Graphics& g, const Gdiplus::RectF& row, int line) override;
    void OnEditOperation(int kind, std::string_view inserted) override;

private:
    void SetMark(int line, int n, bool move, int shift, uint32_t group);
    // A line's flag word; its row is repainted when the word changed.
    void SetLineFlags(int line, uint32_t flags);
    // The runs of every line replaced; the rows whose runs changed are repainted.
    void ReplaceLineRuns(std::vector<ColourSpanList> runs);
    void ClearMarks(int n, int shift, uint32_t group);
    // Counts the digits again; the whole view is repainted when they changed.
    void UpdateDigitCount();
    void RepaintAfterEdit();
    void OnRightButton(LPARAM point);
    // The runs of an owner that colours its own language.
    void ColourOwnLines(CMultiLineEditorParser& parser, const CString& code);
    // Error mark 0 on the line the colouring object answered (-1: cleared), then a repaint.
    void ShowColourVerdict(int markedLine);
    // The owner's state record written, the text coloured again, then the owner told.
    void TellOwnerOfChange();

    IEmbeddedEditor* m_owner;
    CTextBuffer m_text;
    std::vector<ColourSpanList> m_lineRuns;
    CMultiLineStateData m_focusSnapshot;
    bool m_moreBelow = false;
    bool m_marginShown = true;
    bool m_hasBookmarks = false;
    int m_digits = -1;
    int m_renderFontHeight = -1; // the font a windowless render selected last
    Gdiplus::StringFormat m_numberFormat{Gdiplus::StringFormatFlagsNoWrap};
    Gdiplus::StringFormat m_markFormat{Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip};
};
