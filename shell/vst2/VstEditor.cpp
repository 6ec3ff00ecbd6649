#include "shell/vst2/VstEditor.h"

#include "components/gui/window/CInstVSTEditorOpen.h"
#include "platform/win/UiLock.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowThread.h"
#include "shell/plugin/CPluginCore.h"
#include "view/CSchematicWnd.h"

#include <cstdint>
#include <stdexcept>

VstEditor::VstEditor(CPluginCore& core) : m_core(core)
{
    RunOnWindowThread([&] {
        m_base = std::make_unique<CVstEditorBase>(core.GetSynth(), core.GetRootModule());
        m_base->Close(); // a made editor is a closed one until the host opens it
    });
    if (!m_base) // the window thread could not make it
        throw std::runtime_error("the editor could not be made");
}

VstEditor::~VstEditor()
{
    try {
        RunOnWindowThread([this] {
            ForgetWindow();
            m_base.reset();
        });
    } catch (...) {
    }
}

vst2::Rect* VstEditor::GetRect()
{
    UiLockGuard ui;
    const ViewSize size = m_base->GetViewSize(); // each side within 1..32767: it fits an int16
    m_rect = {0, 0, int16_t(size.height), int16_t(size.width)};
    return &m_rect;
}

bool VstEditor::Open(void* parent)
{
    bool opened = false;
    if (parent && WindowLayer::Get()) {
        RunOnWindowThread([&] {
            opened = m_base->Open(NativeWindow(reinterpret_cast<uintptr_t>(parent)));
            if (opened) {
                SyncAndDispatch(); // the first picture is on the server when we return
            } else {
                // An earlier window went with the failed open: the engine hears it closed.
                CInstVSTEditorOpen::SetEditorOpen(m_core.GetSynth(), false);
                DropWindow();
            }
        });
    }
    m_open = opened;
    // The window was made at the panel's size: an earlier resize request is answered.
    m_core.TakeEditorResizeRequest();
    return opened;
}

void VstEditor::Close()
{
    RunOnWindowThread([this] {
        CInstVSTEditorOpen::SetEditorOpen(m_core.GetSynth(), false);
        DropWindow();
    });
    m_open = false;
}

void VstEditor::ForgetWindow()
{
    if (m_base && m_base->Window())
        m_core.ForgetView(m_base->Window());
}

void VstEditor::DropWindow()
{
    if (!m_base->Window())
        return;
    ForgetWindow();
    m_base = std::make_unique<CVstEditorBase>(m_core.GetSynth(), m_core.GetRootModule());
}

void VstEditor::FollowPanelSize()
{
    RunOnWindowThread([this] {
        CSchematicWnd* window = m_base->Window();
        if (!window || !window->IsWindow())
            return;
        const ViewSize size = m_base->GetViewSize();
        window->SetWindowPos(0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    });
}
