#pragma once
// Deferred GUI actions: work that Ruby code asks for and that must run on the UI thread.
// They go to the scheduler's window queue. Unless said otherwise they have no target,
// report kind 1, and their creators fill the fields and the time (as a rule the engine's
// current event clock) before posting. Components named by a field are held like the
// target, so an action for a component destroyed meanwhile does nothing.
#include "engine/events/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"

#include <memory>
#include <vector>

// Refreshes the code editor of a Ruby component (the target). A job of the interpreter
// by kind and name.
class CTimedEventRefreshRubyEditor : public CTimedEventBase {
public:
    explicit CTimedEventRefreshRubyEditor(CInst* target) : CTimedEventBase(target, 0.0) {}
    int GetKind() override { return kindRubyJob; }
    CString GetName() override { return CString("RunRuby"); }
    void Execute() override;
};

// A value that a Ruby component's output sends at a given time. The connector is that
// output; the creator binds the event to the interpreter thread, as it holds a value.
class CTimedEventTrigger : public CTimedEventBase {
public:
    CTimedEventTrigger() : CTimedEventBase(nullptr, 0.0) {}
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("Trigger"); }
    // With the connector: the interpreter sets the output's value (and the caller waits
    // for it), then a trigger with a fresh call id leaves through the output. Else, to
    // the target with the input index.
    void Execute() override;

    RubyValue m_value = 0;
    int32_t m_callId = 0;
};

class CTimedEventMessageBox : public CTimedEventBase {
public:
    CTimedEventMessageBox() : CTimedEventBase(nullptr, 0.0) {}
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("MessageBox"); }
    void Execute() override;

    int32_t m_id = 0;
    CString m_text;
    CString m_caption;
    int32_t m_style = 0; // buttons, icon and default button of a message box
    CInstRef m_component;
};

class CTimedEventShowCursor : public CTimedEventBase {
public:
    CTimedEventShowCursor(double time, int32_t show) : CTimedEventBase(nullptr, time), m_show(show) {}
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("ShowCursor"); }
    void Execute() override;

    int32_t m_show; // 1 show, 0 hide
};

class CTimedEventCreateDropList : public CTimedEventBase {
public:
    CTimedEventCreateDropList() : CTimedEventBase(nullptr, 0.0) {}
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("CreateDropList"); }
    void Execute() override;

    int32_t m_first = 0;
    int32_t m_second = 0;
    Gdiplus::Point m_point;
    CString m_items;
    int32_t m_selection = -1;
    std::vector<int32_t> m_values;
    CString m_text;
    CInstRef m_component;
};

class CTimedEventCreateEdit : public CTimedEventBase {
public:
    CTimedEventCreateEdit() : CTimedEventBase(nullptr, 0.0) {}
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("CreateEdit"); }
    // The font is deleted once it was handed over, and with the event if it never ran.
    void Execute() override;

    int32_t m_first = 0;
    int32_t m_second = 0;
    Gdiplus::RectF m_area;
    CString m_text;
    std::unique_ptr<Gdiplus::Font> m_font;
    Gdiplus::ARGB m_textColour = 0xFF000000;
    Gdiplus::ARGB m_backColour = 0xFF000000;
    uint8_t m_firstFlag = 0;
    uint8_t m_secondFlag = 0;
    CInstRef m_component;
};

// Resizes the module front panel at the root of a view chain (the connector is the view
// input of a component) and repaints what shows it.
class CTimedEventSetViewSize : public CTimedEventBase {
public:
    // size: width and height.
    CTimedEventSetViewSize(double time, CConnectorBase* connector, int32_t viewIndex, const float* size);
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("SetViewSize"); }
    void Execute() override;

    int32_t m_viewIndex;
    float m_width;
    float m_height;
};

// Shows or hides the module front panel at the root of a view chain in its parent's panel.
class CTimedEventSetShowInParent : public CTimedEventBase {
public:
    CTimedEventSetShowInParent(double time, CConnectorBase* connector, int32_t viewIndex, uint8_t show);
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("SetShowInParent"); }
    void Execute() override;

    int32_t m_viewIndex;
    uint8_t m_show;
};
