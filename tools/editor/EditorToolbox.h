#pragma once
// The editor program's toolbox: a popup right of the frame holding the toolbox window,
// attached to the schematic window. It fills in steps on a window timer of its own, one
// step a tick, while the item list shows how far it got: the module folders scanned
// header only, the component types the toolbox offers, recent.dat and the tag files, then
// the folders watched and the list shown.
#include "base/CDirectoryWatcher.h"
#include "platform/window/CWnd.h"
#include "toolbox/lists/CToolbox.h"
#include "toolbox/window/CToolboxWnd.h"

#include <functional>
#include <vector>

class CSchematicWnd;

class EditorToolbox : public CWnd {
public:
    static constexpr UINT_PTR kLoadTimer = 1;
    static constexpr UINT kLoadPeriodMs = 10;
    static constexpr int kWidth = 280;

    EditorToolbox();
    ~EditorToolbox() override;
    const MessageMap* GetMessageMap() const override;

    // The popup at the screen rectangle, attached to the window; loading starts. False
    // when the window layer cannot make it.
    bool Open(CSchematicWnd& schematic, const RECT& screen);
    // Detaches, stops the watcher and destroys the windows.
    void Close();
    bool IsLoading() const { return m_step < LoadStepCount(); }
    // One loading step; the last one shows the list.
    void LoadStep();
    CToolbox& Toolbox() { return m_toolbox; }
    CToolboxWnd& Window() { return m_window; }
    CDirectoryWatcher& Watcher() { return m_watcher; }

private:
    LRESULT OnTimer(WPARAM id, LPARAM);
    int LoadStepCount() const { return int(m_steps.size()); }

    CToolbox m_toolbox;
    CToolboxWnd m_window{m_toolbox};
    CDirectoryWatcher m_watcher;
    std::vector<std::function<void()>> m_steps;
    int m_step = 0;
};
