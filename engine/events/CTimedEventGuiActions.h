#pragma once
// Deferred GUI actions: work that Ruby code asks for and that must run on the UI thread.
// They go to the scheduler's window queue. Unless said otherwise they have no target,
// report kind 1, and their creators fill the fields and the time (as a rule the engine's
// current event clock) before posting. Components named by a field are held like the
// target, so an action for a component destroyed meanwhile does nothing.
#include "engine/protocol/services/CTimedEventBase.h"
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
    bool m_isFloat = false; // then m_float is the value
    float m_float = 0.0f;
};

// A request made for a component, held like a target: the engine that carries it out is
// that component's.
class CTimedEventComponentRequest : public CTimedEventBase {
public:
    explicit CTimedEventComponentRequest(double time = 0.0, CInst* component = nullptr)
        : CTimedEventBase(nullptr, time), m_component(component)
    {
    }

    CInstRef m_component;
};

class CTimedEventMessageBox : public CTimedEventComponentRequest {
public:
    CTimedEventMessageBox() = default;
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("MessageBox"); }
    void Execute() override;

    int32_t m_id = 0;
    CString m_text;
    CString m_caption;
    int32_t m_style = 0; // buttons, icon and default button of a message box
};

class CTimedEventShowCursor : public CTimedEventBase {
public:
    CTimedEventShowCursor(double time, int32_t show) : CTimedEventBase(nullptr, time), m_show(show) {}
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("ShowCursor"); }
    void Execute() override;

    int32_t m_show; // 1 show, 0 hide
};

class CTimedEventCreateDropList : public CTimedEventComponentRequest {
public:
    CTimedEventCreateDropList() = default;
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("CreateDropList"); }
    void Execute() override;

    int32_t m_input = 0; // the View input whose panel shows the list
    int32_t m_id = 0;
    Gdiplus::Point m_position;
    CString m_items; // separated by commas or line breaks, "<<" and ">>" around submenus
    int32_t m_value = -1; // the item shown chosen; -1 none
    std::vector<int32_t> m_marks;
    CString m_style;
};

class CTimedEventCreateEdit : public CTimedEventComponentRequest {
public:
    CTimedEventCreateEdit() = default;
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("CreateEdit"); }
    // The font is deleted once it was handed over, and with the event if it never ran.
    void Execute() override;

    int32_t m_input = 0; // the View input whose panel shows the edit
    int32_t m_id = 0;
    Gdiplus::RectF m_area;
    CString m_text;
    std::unique_ptr<Gdiplus::Font> m_font;
    Gdiplus::ARGB m_textColour = 0xFF000000;
    Gdiplus::ARGB m_backColour = 0xFFFFFFFF; // an opaque white field unless asked otherwise
    uint8_t m_multiline = 0;
    uint8_t m_password = 0; // wins over multiline
};

// The component (held like the target) becomes the engine's mouse-capture holder, or lets
// the capture go, and the view chain behind its input (none when out of range) is asked
// to capture or release the mouse. Queued by Ruby code so that the window is touched on
// our UI thread after the job, never by a job whose UI thread may be waiting for it.
class CTimedEventMouseCapture : public CTimedEventComponentRequest {
public:
    CTimedEventMouseCapture(double time, CInst* component, int32_t input, bool capture);
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("MouseCapture"); }
    void Execute() override;

    int32_t m_input;
    uint8_t m_capture;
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
