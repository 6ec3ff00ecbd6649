#pragma once
// The Ruby component's box in the schematic, as the editor shows it: its drawing, its hit
// test and its own mouse handling (the ON/OFF tab, the snippet button, the code area, the
// splitter, the connector handles and the status area's scroll bar), the code snippet
// menu and the drop list its code asks for. The component owns one and hands it the
// schematic calls; the part reaches the window through the window's services
// (engine/protocol/services/RepaintRequests.h) and keeps only what the box shows, never what the
// component stores. UI thread, under the engine's GUI mutex.
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/IMultiLineEditor.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"
#include "ruby/component/RubyEditBox.h"
#include "ruby/component/RubySnippets.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInstRubyEdit;
class CRubySnippetSlideWnd;
class CMouseEvent;
class CSchematicWnd;

class CRubyEditSchematicPart {
public:
    explicit CRubyEditSchematicPart(CInstRubyEdit& component);
    ~CRubyEditSchematicPart();
    CRubyEditSchematicPart(const CRubyEditSchematicPart&) = delete;
    CRubyEditSchematicPart& operator=(const CRubyEditSchematicPart&) = delete;

    // ---- the box (CRubyEditSchematicPart.cpp) ----
    // Shown only in the editor. Points are in grid units of the view.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom);
    // The code in the code area (pixels), through the windowless editor.
    void DrawCodeView(Gdiplus::Graphics& g, const Gdiplus::RectF& area, float zoom);
    // The frame with its outline and shadow, and the two handles beside it.
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom);
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point);
    // Presses, captured moves, releases and double clicks on the box's parts.
    void SchematicMouseEvent(CMouseEvent* event);
    RubyEditBox Box();
    enum class BoxDrag { none, splitter, addInput, addOutput, thumb };
    BoxDrag GetBoxDrag() const { return m_boxDrag; }
    float GetStatusScroll() const { return m_statusScroll; }
    // The ON/OFF tab and the code view's scroll arrows; hidden while the code editor
    // covers a low status area.
    bool AreDecorationsShown() const { return m_decorationsShown; }
    // The editing window over the code area, opened through the window's services; the
    // caret goes to the point given (grid units of the view; none at 0, 0).
    void OpenCodeEditor(const Gdiplus::PointF& point);
    bool IsCodeEditorOpen() const { return m_codeEditorOpen; }
    // The editing window went: the decorations show again.
    void OnCodeEditorClosed();
    // The snippet button slides up into the frame as the editor opens and back down as it
    // closes, drawn over the box's corner on the view (null once it is over).
    void PlaySnippetSlide(bool opening);
    const CRubySnippetSlideWnd* GetSnippetSlide() const;
    // The status texts in the status text area of the box at (x, y) pixels; the laid-out
    // height is kept for the area's scrolling.
    void DrawStatusText(Gdiplus::Graphics* graphics, float x, float y, float zoom);
    float GetStatusContentHeight() const { return m_statusContentHeight; }

    // ---- code snippets (CRubyEditSchematicPartSnippets.cpp) ----
    // Rebuilds the snippet list from the user's snippets folder (the first scan of the
    // process copies the installed snippets there first).
    void ScanSnippets();
    const RubySnippetList& GetSnippets() const { return m_snippets; }
    // Shows the snippet menu at the window point through the engine's window; true when
    // a command was chosen (and performed).
    bool ShowSnippetMenu(POINT clientPoint);
    // The component's menu command: the snippet menu's while it is open, else the drop
    // list's.
    void OnPopupMenuCommand(int index);
    // A command of the snippet menu: a snippet's index, then the three commands.
    void OnSnippetCommand(int index);
    // The code becomes the default code of new components; false when it was not written
    // (the old default stays).
    bool SetDefaultSnippet();
    // The code goes to a file the save dialog names; false when cancelled or not written.
    bool SaveSnippet();
    // The line the caret went to when a snippet was last appended (-1: none yet).
    int GetSnippetCaretLine() const { return m_snippetCaretLine; }

    // ---- the drop list the code asked for (CRubyEditSchematicPartDropList.cpp) ----
    // Shown through the window of the View input's panel; true when an item was chosen.
    // Nothing without such a window or for an index that is no input.
    bool CreateDropList(int32_t input, int32_t id, const Gdiplus::Point& position, const CString& items,
                        int32_t value, const std::vector<int32_t>& disabled, const CString& style);
    // dropListFinished(id, index, text) with the request's id; the kept items go.
    void OnDropListCommand(int index);

private:
    // The window that shows the component's schematic; null without an engine or window.
    CSchematicWnd* View();
    void DrawBoxStatusArea(Gdiplus::Graphics* graphics, const RubyEditBox& box, float x, float y, float zoom,
                           Gdiplus::ARGB frame);
    void DrawSnippetButton(Gdiplus::Graphics* graphics, const RubyEditBox& box, float x, float y, float zoom,
                           Gdiplus::ARGB frame);
    // The code area in the view's client pixels, as the editing window covers it.
    RECT CodeAreaClientPixels();
    // What the box shows in `client` (the view's client pixels): all but the snippet
    // button, or the button alone on a clear ground.
    std::unique_ptr<Gdiplus::Bitmap> DrawCorner(const RECT& client, bool buttonAlone);
    void DrawBoxDecorations(Gdiplus::Graphics* graphics, const RubyEditBox& box, float x, float y, float zoom,
                            Gdiplus::ARGB frame);
    void PressBox(const RubyEditBox& box, const Gdiplus::PointF& at, float zoom);
    void MoveBoxDrag(const RubyEditBox& box, const Gdiplus::PointF& at);
    void ReleaseBox();
    void DoubleClickBox(const RubyEditBox& box, const Gdiplus::PointF& at);
    void StartBoxDrag(BoxDrag drag);
    void StepConnectorHandle(const RubyEditBox& box, float y, bool outputs);
    bool ShowSnippetMenuUnderButton(const RubyEditBox& box);
    void ScrollToTopWhenContentFits();
    // After a snippet went to the end of `code`: the caret on its first line.
    void OpenCodeEditorWithSnippet(const CString& code, const CString& snippet, int firstLine);
    // With no point given the caret goes to `caretLine`, the view to `firstLine`.
    void OpenCodeEditorAt(const Gdiplus::PointF& point, int caretLine, int firstLine);

    CInstRubyEdit& m_component;
    RubySnippetList m_snippets;
    bool m_snippetMenuOpen = false;
    CString m_dropListItems; // the items text of the drop list shown, until its answer
    int m_snippetCaretLine = -1;
    BoxDrag m_boxDrag = BoxDrag::none;
    float m_dragAnchor = 0;    // grid units
    float m_dragRemainder = 0; // the scroll offset when the thumb was taken
    bool m_decorationsShown = true;
    bool m_codeEditorOpen = false;
    // The windowless editor showing the code, brought up to date when the state changed.
    std::unique_ptr<IMultiLineEditor> m_display;
    std::unique_ptr<CRubySnippetSlideWnd> m_slide;
    CMultiLineStateData m_displayed;
    PanelHitInfo m_boxHit;           // handed out by SchematicHitTest
    float m_statusScroll = 0;        // grid units
    float m_statusContentHeight = 0; // grid units, as last drawn
};
