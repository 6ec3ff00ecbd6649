#pragma once
// The example synth's plug-in editor opened on the headless window layer, in the plug-in
// run mode, the benchmark's thread standing for the UI thread. Closed at the end.
#include "engine/synth/CSynth.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "shell/CVstEditorBase.h"
#include "tests/support/ScopedRunMode.h"
#include "tools/examples/ExampleSchematics.h"

class ExampleEditorSession {
public:
    ExampleEditorSession()
    {
        const ViewSize size = editor.GetViewSize();
        const NativeWindow host = backend.CreateForeign({0, 0, size.width, size.height});
        m_open = editor.Open(host);
        SyncAndDispatch();
    }
    ~ExampleEditorSession() { editor.Close(); }
    ExampleEditorSession(const ExampleEditorSession&) = delete;
    ExampleEditorSession& operator=(const ExampleEditorSession&) = delete;

    bool IsOpen() const { return m_open; }

    ScopedRunMode plugin{3};
    UiLockGuard ui;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    ExampleSchematic example = MakeExampleSynth(".");
    CVstEditorBase editor{example.synth.get(), example.module};

private:
    bool m_open = false;
};
