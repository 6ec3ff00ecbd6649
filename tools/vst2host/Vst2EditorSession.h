#pragma once
// The plug-in's editor open in a top-level window of our own X connection at the
// screen's origin, as a VST 2 host shows it: the host's idle calls are its loop. Closed
// with the session.
#include "tools/hostcommon/ScriptedEditor.h"
#include "tools/hostcommon/WindowPicture.h"

class Vst2Instance;

class Vst2EditorSession : public ScriptedEditor {
public:
    // Throws HostError without a display, without an editor, or when the editor does not open.
    explicit Vst2EditorSession(Vst2Instance& instance);
    ~Vst2EditorSession() override;
    Vst2EditorSession(const Vst2EditorSession&) = delete;
    Vst2EditorSession& operator=(const Vst2EditorSession&) = delete;

    _XDisplay* Connection() const override { return m_display.get(); }
    int ScreenX() const override { return 0; }
    int ScreenY() const override { return 0; }
    unsigned long HostWindow() const override { return m_window; }
    void ServeOnce() override;
    void WritePicture(const std::string& path, std::ostream& out) override;
    std::vector<HostEdit> Edits() const override;

private:
    Vst2Instance& m_instance;
    HostDisplay m_display;
    unsigned long m_window = 0;
    int m_width = 0, m_height = 0;
    bool m_open = false;
};
