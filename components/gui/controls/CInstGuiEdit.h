#pragma once
// The text box of a module's front panel (type 193): it draws its text into the area of
// input 1 along the View chain and, on a click into that area or a trigger at input 7,
// opens a typing window over it. The text goes out on output 1 at every keystroke, or
// once at the end while input 6 is true; output 2 is true while the box is edited.
// Inputs 2 to 4 give the font and the colours, 8 a multi-line box, 9 a password box; a
// trigger at input 5 replaces the text. Stored: the text.
//
// Opening happens on the UI thread: a trigger from another thread posts it there without
// allocating. A component removed or destroyed while its box is edited ends the typing
// without sending anything.
#include "engine/modules/CInstViewBase.h"
#include "engine/modules/InPanelEdit.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/win/UiThread.h"

#include <atomic>
#include <memory>

class CInstGuiEdit;

// The typing window of a front-panel edit: it reports each change and, once, the end.
class CLMGuiEdit : public IInPanelEditEvents {
public:
    explicit CLMGuiEdit(CInstGuiEdit* owner) : m_owner(owner) {}
    bool Open(std::unique_ptr<IInPanelEditWindow> window);
    bool IsOpen() const { return m_window && !m_ended; }
    // Ends the window without telling the owner.
    void Abandon();

    void OnTextChanged() override;
    void OnEndEdit(bool tab, bool clickThrough) override;

private:
    CInstGuiEdit* m_owner;
    std::unique_ptr<IInPanelEditWindow> m_window;
    bool m_ended = false;
};

class CInstGuiEdit : public CInstViewBase {
public:
    CInstGuiEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstGuiEdit() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnRemove() override;
    void Unregister() override;

    CString R2L_GetString(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY, int16_t index,
                  void* extra) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;

    // Unless suppressed, a trigger with a fresh call id on output 1.
    virtual void FireText();

    // Opens the typing window now (UI thread); nothing while one is open.
    void OpenEdit();
    bool IsEditing() const { return m_edit.IsOpen(); }
    const CString& GetText() const { return m_text; }

    // From the typing window.
    void OnEditChange(const CString& text);
    void OnEditEnded();

private:
    // What a trigger from another thread posts: allocation-free, and harmless after the
    // component is gone.
    struct OpenSignal : UiThreadSignal {
        std::atomic<CInstGuiEdit*> owner{nullptr};
        std::atomic<bool> posted{false};
        std::shared_ptr<OpenSignal> self; // keeps the signal while it is queued
        void OnUiThreadSignal() override;
    };
    void RequestOpen();
    void SendEditing();
    bool PullBoolean(CallId id, int input);

    CallId m_lastTextId = CallId(-1);
    PanelHitInfo m_hit;
    CLMGuiEdit m_edit{this};
    CString m_text;
    bool m_outputSuppressed = false;
    bool m_sendOnEnd = false;
    bool m_idle = true;
    std::shared_ptr<OpenSignal> m_openSignal;
};
