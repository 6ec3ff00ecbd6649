#pragma once
// The editor program's frame: a top-level window of its own holding one schematic window
// (edit and browse flags on) that fills it and shows the engine's top module. The
// schematic window logs its tooltip (its windows' timer counts serve the script's
// "wait"); the frame keeps the status texts the window sends it and logs each change.
#include "editor/CEditorStatusBar.h"
#include "editor/CModulePathBar.h"
#include "platform/window/CFrameWnd.h"
#include "view/CSchematicWnd.h"

#include <functional>
#include <memory>
#include <optional>

class EditorLog;

class EditorSchematicWnd : public CSchematicWnd {
public:
    explicit EditorSchematicWnd(EditorLog& log) : m_log(log) {}
    void ShowHoverTip(const CString& text, const RECT& r) override;
    void HideHoverTip() override {}

private:
    EditorLog& m_log;
};

// The frame's status bar: the short text and the longer one.
struct EditorStatusTexts {
    CString title;
    CString hint;
};

class EditorFrame : public CFrameWnd {
public:
    explicit EditorFrame(EditorLog& log) : m_log(log), m_view(log) {}
    ~EditorFrame() override;
    // Creates the frame of the client size on the screen's origin and the schematic window
    // in it over the engine, and gives that window the keyboard focus. False when the
    // window layer cannot make them. With the bars, the path bar takes the top and the status
    // bar the bottom of the client area, the schematic window what lies between.
    bool Open(CSynth& synth, int width, int height, ISchematicRecoverySaver* saver, bool bars = false);
    static constexpr int kPathBarHeight = 60;
    static constexpr int kStatusBarHeight = 24;
    // Destroys both windows; the engine forgets its view first.
    void Close();
    EditorSchematicWnd& View() { return m_view; }
    // The texts last sent; none before the first.
    const std::optional<EditorStatusTexts>& Status() const { return m_status; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowStatus(const CString& title, const CString& hint);

    EditorLog& m_log;
    std::optional<EditorStatusTexts> m_status; // none sent yet
    bool OpenBars(int width, int height);

    EditorSchematicWnd m_view;
    std::unique_ptr<CModulePathBar> m_pathBar;
    std::unique_ptr<CEditorStatusBar> m_statusBar;
    CSynth* m_synth = nullptr;
};
