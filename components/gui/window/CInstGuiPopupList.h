#pragma once
// Popup List (194): draws its current entry in the area of input 1 along the View chain; a
// left press there opens a list window over the area with the current entry under the
// pointer. The release chooses the entry under it (none outside the list) and sends the
// text on output 1 and its index on output 2. Input 5 holds the entries separated by
// commas, input 6 the most rows shown (8 unlinked), input 7 chooses an entry by index;
// inputs 2 to 4 give the font, the text colour and the list's background. Stored: the
// current text.
//
// The list window is a popup on the screen that holds the pointer while it is open; a
// lost grab, Escape, or the component leaving closes it with no choice made.
#include "engine/modules/CInstViewBase.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/window/CWnd.h"

#include <memory>
#include <vector>

namespace Gdiplus {
class Font;
}
class CInstGuiPopupList;

class CLMGuiPopupList : public CWnd {
public:
    static constexpr UINT_PTR kScrollTimer = 1;
    static constexpr UINT kScrollMs = 100;
    static constexpr int kScrollPixels = 50; // the pointer this far off scrolls a row more per tick
    static constexpr COLORREF kHighlightBackground = 0xC36932;
    static constexpr COLORREF kHighlightText = 0xFFFFFF;

    explicit CLMGuiPopupList(CInstGuiPopupList* owner) : m_owner(owner) {}
    ~CLMGuiPopupList() override;

    void SetEntries(const std::vector<CString>& entries) { m_entries = entries; }
    void SetColours(COLORREF text, COLORREF background);
    void SetMaximumRows(int rows) { m_maximumRows = rows; }
    // The first entry of the text becomes hot and is scrolled to the middle; none has it:
    // nothing is hot and the scroll stays.
    void SetCurrentByText(const CString& text);
    void SetHotIndex(int index) { m_hot = index; }
    // The hot entry's text; empty when nothing is hot.
    CString GetHotText() const;

    // Opens over rect (the host's client pixels) in the face and GDI+ style given; false
    // when no window could be made. The window takes the pointer once it is shown.
    bool Show(CWnd* host, const RECT& rect, const CString& face, int style);
    // Closes with no choice made; the owner hears nothing.
    void Abandon();
    bool IsOpen() const { return IsWindow(); }

    int GetRowHeight() const { return m_rowHeight; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetHotIndex() const { return m_hot; }
    int GetScrollStep() const { return m_scrollStep; }
    bool ShowsUpArrow() const { return IsScrolling() && m_firstVisible > 0; }
    bool ShowsDownArrow() const { return IsScrolling() && m_firstVisible < LastFirstVisible(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int EntryCount() const { return int(m_entries.size()); }
    bool IsScrolling() const { return m_visibleRows < EntryCount(); }
    int LastFirstVisible() const;
    void Measure(int& width);
    void Place(int& up);
    void Paint();
    void Pointer(POINT screen);
    void Tick();
    // Ends the window; with tell, the owner takes the hot entry.
    void Close(bool tell);
    // The window the list opened over is gone (a closed editor): the list goes too.
    bool HostGone() const;

    CInstGuiPopupList* m_owner;
    // Only compared with what the window layer still knows, never called.
    const CWnd* m_host = nullptr;
    NativeWindow m_hostNative = 0;
    std::vector<CString> m_entries;
    std::unique_ptr<Gdiplus::Font> m_font;
    int m_rowHeight = 0;
    int m_maximumRows = 8;
    int m_visibleRows = 8;
    int m_firstVisible = 0;
    int m_hot = -1;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_text = 0x000000;
    int m_scrollStep = 0;
    bool m_pointerInside = false;
    bool m_closing = false;
};

class CInstGuiPopupList : public CInstViewBase {
public:
    static constexpr int kDefaultRows = 8;

    CInstGuiPopupList(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstGuiPopupList() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void OnRemove() override;
    void Unregister() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY, int16_t index,
                  void* extra) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;

    // Opens the list over the area (UI thread); nothing without an engine, an area or a
    // window showing it, or while it is open.
    void OpenList();
    // From the list window: the chosen text (empty outside the list) becomes current and
    // goes out.
    void OnListChosen(const CString& text);

    const std::vector<CString>& GetEntries() const { return m_entries; }
    const CString& GetCurrentText() const { return m_current; }
    CLMGuiPopupList& GetListWindow() { return m_list; }

private:
    void ReadEntries(CallId id);
    void ChooseByIndex(CallId id);
    const Gdiplus::RectF* PullArea(CallId id);

    PanelHitInfo m_hit;
    CLMGuiPopupList m_list{this};
    CString m_current;
    std::vector<CString> m_entries;
};
