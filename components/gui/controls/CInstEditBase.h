#pragma once
// The base of the components whose value the user types into their own body: a white box
// in a green body, the name above it. It owns the text, the box width, the typing window
// while one is open, a redraw that can wait for the UI thread, and its stored part (the
// box width, then the property control's part, by file version).
//
// Typing: a left press on the box (or Tab in the schematic) opens a CLMEdit over it with
// the text all selected; every change of the text comes back at once (the component takes
// it and fires), and the end hands the schematic window the old and the new text as one
// EditNotifyRecord, from which it makes an undoable step (SetData with a
// CEditBaseStateData).
#include "components/gui/controls/CInstProperty.h"
#include "components/gui/controls/DeferredComponentRedraw.h"
#include "engine/protocol/PanelHitInfo.h"

#include <memory>

class CLMEdit;
struct EditNotifyRecord;

class CInstEditBase : public CInstProperty {
public:
    CInstEditBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstEditBase() override;

    // The box in grid units relative to the component: x, y and height of the type's edit
    // area, the width the component's own.
    Gdiplus::RectF EditArea() const;

    // Opens the typing window; nothing while one is open or without a window to open on.
    virtual void BeginEdit();
    // The text changed: unless suppressed, a trigger with a fresh call id on output 0.
    // Subclasses turn the text into their value first, then call this.
    virtual void FireOutput();

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnRemove() override;
    void Unregister() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    // The box is width - 4 units wide, at least 1 (a NaN width too); the outputs stand at
    // the body's right edge.
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }
    void SchematicMouseEvent(CMouseEvent* event) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void SetData(CStateData* state) override;
    CStateData* GetData() override;
    // In the module's Tab order.
    bool AcceptsFocus() override { return true; }
    bool HasInPlaceEdit() const override { return true; }
    void BeginInPlaceEdit() override { BeginEdit(); }

    // From the typing window: every change of its text, and its end.
    void OnEditChange();
    void SendCommit(const CString& oldText, const CString& newText, bool tab, bool clickThrough);
    // Ends an open typing window without a commit (the component is going).
    void AbandonEdit();

    bool IsEditOpen() const;
    const CString& GetText() const { return m_text; }
    float GetBoxWidth() const { return m_width; }
    bool IsRedrawQueued() const { return m_redraw.IsQueued(); }

    static constexpr float kDefaultBoxWidth = 10.0f;
    static constexpr int kEditControlId = 1;
    // Stored from these file versions on: the box width; the property control's flag; its
    // relink byte.
    static constexpr int16_t kWidthVersion = 4;
    static constexpr int16_t kPropertiesFlagVersion = 53;
    static constexpr int16_t kLinkByteVersion = 54;

protected:
    uint16_t GetPropertiesResourceId() const override { return 4000; } // "EditControl"
    // Repaints now, or on the UI thread's next tick while redraws are deferred.
    void RequestRedraw();
    void SetText(const CString& text) { m_text = text; }
    // Sends the record to the schematic window with output suppressed; false without one.
    // headerFromView: the record names the window itself as its sender.
    bool SendEditRecord(EditNotifyRecord& record, bool headerFromView);
    bool IsOutputSuppressed() const { return m_suppressOutput; }
    // The window's right end keeps this many pixels per grid unit free (the spinner).
    virtual bool KeepsSpinnerFree() const { return true; }

    CallId m_lastFired = CallId(-1);
    CallId m_lastPulled = CallId(-1);

private:

    std::unique_ptr<CLMEdit> m_edit;
    CString m_text;
    bool m_suppressOutput = false;
    DeferredComponentRedraw m_redraw{this};
    PanelHitInfo m_hit;
    float m_width = kDefaultBoxWidth;
};
