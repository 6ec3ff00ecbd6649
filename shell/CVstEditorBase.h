#pragma once
// The plug-in editor's window work, shared by the VST 3 view and the VST 2 editor: the
// schematic window showing the root module's front panel inside the host's window, sized
// to the panel times the zoom. Every call runs on the window thread.
#include "platform/window/WindowTypes.h"

#include <memory>

class CInstCustom;
class CSchematicWnd;
class CSynth;

struct ViewSize {
    int width;
    int height;
};

class CVstEditorBase {
public:
    CVstEditorBase(CSynth* engine, CInstCustom* root);
    virtual ~CVstEditorBase();
    CVstEditorBase(const CVstEditorBase&) = delete;
    CVstEditorBase& operator=(const CVstEditorBase&) = delete;

    // Makes the window a child of the host's window (anew when it exists): false when
    // that window is gone or there is no display.
    bool Open(NativeWindow parent);
    // Hides the window and takes it off the host's window; the engine hears the editor closed.
    void Close();
    // The panel times the zoom, truncated, each side within 1..32767.
    ViewSize GetViewSize() const;
    void OnResize(int width, int height);
    // Starts the view at the panel's top-left corner at the current zoom (again after
    // the zoom changed).
    void PlacePanelAtOrigin();
    CSchematicWnd* Window() const { return m_window.get(); }

private:
    float Zoom() const;

    std::unique_ptr<CSchematicWnd> m_window;
    CInstCustom* m_root;
    CSynth* m_engine;
};
