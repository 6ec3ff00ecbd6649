#pragma once
// The VST 2 plug-in object's editor: the front panel in the window a VST 2 host gives,
// over CVstEditorBase. The host calls it on its UI thread; the window work runs on ours
// (posted and waited for), so nothing paints on the host's thread. The schematic window
// is made by each open and destroyed by close (a closed editor keeps no window whose
// parent the host may take away); the panel's state lives in the engine. No window is
// made before the first open, so a plug-in whose host has no display still loads.
#include "platform/vst2/Vst2Abi.h"
#include "shell/CVstEditorBase.h"

#include <memory>

class CPluginCore;

class VstEditor {
public:
    // Throws when the companion cannot be made.
    explicit VstEditor(CPluginCore& core);
    ~VstEditor();
    VstEditor(const VstEditor&) = delete;
    VstEditor& operator=(const VstEditor&) = delete;

    // The panel times the zoom; no window needed. Valid until the next call.
    vst2::Rect* GetRect();
    // A child of the host's window parent (anew under each call): false without a
    // display or for a parent that is gone, and then the editor is closed.
    bool Open(void* parent);
    void Close();
    bool IsOpen() const { return m_open; }
    // The open window takes the editor's current size at its place, without a redraw.
    void FollowPanelSize();

private:
    // On the window thread: the engine forgets the window, through the core.
    void ForgetWindow();
    // On the window thread: the window goes after the engine forgot it; a fresh companion
    // without a window stays for the size and the next open.
    void DropWindow();

    CPluginCore& m_core;
    std::unique_ptr<CVstEditorBase> m_base; // made and destroyed on the window thread
    vst2::Rect m_rect{};
    bool m_open = false;
};
