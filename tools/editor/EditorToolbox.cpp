/*
 * Opens a popup around the toolbox's window and loads its contents one step per timer message.
 * Open ties the toolbox to the schematic and starts the timer, OnTimer runs LoadStep until the
 * steps are used up, and Close undoes the ties before the windows go.
 */
#include "tools/editor/EditorToolbox.h"

#include "view/CSchematicWnd.h"

EditorToolbox::EditorToolbox()
    : m_steps{
          [this] { m_toolbox.ScanModuleFolders(); },
          [this] { m_toolbox.AddComponentTypes(); },
          [this] {
              m_toolbox.LoadRecentList();
              m_toolbox.LoadTagFiles();
          },
          [this] {
              m_toolbox.WatchModuleFolders(m_watcher);
              m_window.ShowFilteredItems();
          },
      }
{
}

EditorToolbox::~EditorToolbox()
{
    Close();
}

const MessageMap* EditorToolbox::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<EditorToolbox, &EditorToolbox::OnTimer>(WM_TIMER),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

bool EditorToolbox::Open(CSchematicWnd& schematic, const RECT& screen)
{
    if (!Create(WS_POPUP | WS_VISIBLE, screen, nullptr))
        return false;
    const RECT client{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    if (!m_window.Create(WS_CHILD | WS_VISIBLE, client, this)) {
        // Takes the popup down again, so a failed Open leaves no window behind.
        DestroyWindow();
        return false;
    }
    m_toolbox.SetItemsWindow(&m_window.GetItemsWnd());
    m_window.GetItemsWnd().SetProgress(0);
    schematic.SetToolbox(&m_toolbox);
    SetTimer(kLoadTimer, kLoadPeriodMs);
    return true;
}

void EditorToolbox::Close()
{
    // Detached first, so the toolbox keeps no pointer to a window about to be destroyed. The
    // IsWindow checks allow a call after a failed Open or a second call.
    m_toolbox.AttachSchematic(nullptr);
    m_watcher.Stop();
    m_toolbox.SetItemsWindow(nullptr);
    if (m_window.IsWindow())
        m_window.DestroyWindow();
    if (IsWindow())
        DestroyWindow();
}

void EditorToolbox::LoadStep()
{
    if (!IsLoading())
        return;
    // The index rises before the progress is computed: four steps show 0.25, 0.5, 0.75 and 1.
    m_steps[size_t(m_step++)]();
    CToolboxItemsWnd& items = m_window.GetItemsWnd();
    items.SetProgress(float(m_step) / float(LoadStepCount()));
    items.Repaint();
    if (!IsLoading())
        KillTimer(kLoadTimer);
}

LRESULT EditorToolbox::OnTimer(WPARAM id, LPARAM)
{
    if (id == kLoadTimer)
        LoadStep();
    return Default();
}
