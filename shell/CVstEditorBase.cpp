#include "shell/CVstEditorBase.h"

#include "components/gui/window/CInstVSTEditorOpen.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineLock.h"
#include "view/CSchematicWnd.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxViewSide = 32767;

int ClampSide(float pixels)
{
    if (!std::isfinite(pixels))
        return 1;
    return std::clamp(int(std::clamp(pixels, 1.0f, float(kMaxViewSide))), 1, kMaxViewSide);
}

} // namespace

CVstEditorBase::CVstEditorBase(CSynth* engine, CInstCustom* root) : m_root(root), m_engine(engine) {}

CVstEditorBase::~CVstEditorBase()
{
    // The engine must never reach a window that is being deleted.
    if (m_engine && m_window && m_engine->GetView() == m_window.get()) {
        EngineLockScope lock;
        m_engine->SetView(nullptr);
    }
    // A host may close the editor while one of the window's handlers runs a modal loop
    // (a drop list's menu): the window then goes once that handler has returned.
    CWnd::Dispose(std::move(m_window));
}

float CVstEditorBase::Zoom() const
{
    // The modifier's reading: 0, negative or not finite zooms read as 8.
    CSchematicModifier reader(nullptr);
    reader.AttachSynth(m_engine);
    return reader.GetCurrentZoom();
}

ViewSize CVstEditorBase::GetViewSize() const
{
    const Gdiplus::RectF panel = m_root ? m_root->GetGuiRect() : Gdiplus::RectF();
    const float zoom = Zoom();
    return {ClampSide(std::trunc(panel.Width * zoom)), ClampSide(std::trunc(panel.Height * zoom))};
}

bool CVstEditorBase::Open(NativeWindow parent)
{
    const ViewSize size = GetViewSize();
    const RECT rect{0, 0, size.width, size.height};
    if (m_window && m_window->IsWindow())
        m_window->DestroyWindow();
    const bool fresh = !m_window;
    if (fresh)
        m_window = std::make_unique<CSchematicWnd>();
    m_window->GetModifier().AttachSynth(m_engine);
    if (!m_window->CreateInForeign(parent, WS_CHILD | WS_VISIBLE, rect))
        return false;
    if (fresh && m_engine) {
        {
            // A block may ask the view to repaint: it reads the view under the engine lock.
            EngineLockScope lock;
            m_engine->SetView(m_window.get());
        }
        m_window->SetEditFlag(false);
        m_window->SetBrowseFlag(false);
        PlacePanelAtOrigin();
    }
    CInstVSTEditorOpen::SetEditorOpen(m_engine, true);
    m_window->StopRefreshTimer();
    m_window->StartRefreshTimer();
    m_window->SetBuffersStale();
    m_window->Redraw();
    return true;
}

void CVstEditorBase::PlacePanelAtOrigin()
{
    CInstModuleGui* panel = m_root ? m_root->GetCurrentGui() : nullptr;
    if (!panel || !m_window)
        return;
    // The window draws the panel where it is placed on the module's face, so the view
    // starts at that corner and the panel's top-left is the editor's.
    const Gdiplus::RectF& placement = panel->GetPlacement();
    const float zoom = Zoom();
    m_window->GetModifier().SetOrigin(
        Gdiplus::PointF((float(m_root->GetX()) + placement.X) * zoom, (float(m_root->GetY()) + placement.Y) * zoom));
}

void CVstEditorBase::Close()
{
    if (m_window && m_window->IsWindow()) {
        m_window->RecreateBuffers();
        m_window->SetBuffersStale();
        m_window->ShowWindow(SW_HIDE);
        m_window->SetParent(nullptr);
    }
    CInstVSTEditorOpen::SetEditorOpen(m_engine, false);
}

void CVstEditorBase::OnResize(int width, int height)
{
    CInstModuleGui* panel = m_root ? m_root->GetCurrentGui() : nullptr;
    if (!panel)
        return;
    const float zoom = Zoom();
    const float w = float(width) / zoom, h = float(height) / zoom;
    const Gdiplus::RectF rect = panel->GetPanelRect();
    if (!(rect.Width == w) || !(rect.Height == h)) {
        panel->SetPlacement(Gdiplus::RectF(rect.X, rect.Y, w, h));
        if (m_window)
            m_window->Redraw();
    }
    if (m_window && m_window->IsWindow())
        m_window->SetWindowPos(0, 0, std::clamp(width, 1, kMaxViewSide), std::clamp(height, 1, kMaxViewSide),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
}
