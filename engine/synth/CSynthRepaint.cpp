// The engine's repaint requests, view services, mouse captures and crash report.
#include "codegen/asm/run/AsmFaultFilter.h"
#include "codegen/asm/run/CodeRangeRegistry.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "engine/synth/NavigatorUpdates.h"
#include "engine/synth/CrashReportTimer.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"
#include "engine/synth/MouseCaptureRequest.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/protocol/TextMeasuringGraphics.h"
#include "engine/events/ThreadActivity.h"
#include "base/COptions.h"
#include "base/ModulePath.h"
#include "platform/window/WindowThread.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

void CSynth::InvalidateComponent(CInst* component, const Gdiplus::RectF& rect, bool merge)
{
    if (!m_registry || m_registry->m_loading)
        return;
    CSingleLock lock(&m_registry->m_lock, TRUE);
    if (CurrentThreadActivity() == ThreadActivity::audioBlock) {
        // The whole component: a rectangle would need room the audio thread cannot make.
        CEngineRegistry& registry = *m_registry;
        CInst** recorded = registry.m_audioRepaints;
        if (std::find(recorded, recorded + registry.m_audioRepaintCount, component) !=
            recorded + registry.m_audioRepaintCount)
            return;
        if (registry.m_audioRepaintCount < CEngineRegistry::kAudioRepaintRoom)
            registry.m_audioRepaints[registry.m_audioRepaintCount++] = component;
        else
            registry.m_audioRepaintsOverflowed = true;
        return;
    }
    if (IsWholeComponentRect(rect))
        m_pendingRepaints.insert(component);
    else
        AddRepaintRect(m_registry->m_pendingRects[component], rect, merge);
}

std::set<CInst*> CSynth::GetPendingRepaints() const
{
    if (!m_registry)
        return m_pendingRepaints;
    CSingleLock lock(&m_registry->m_lock, TRUE);
    return m_pendingRepaints;
}

void CSynth::RecordWholeViewRepaint()
{
    if (!m_registry)
        return;
    CSingleLock lock(&m_registry->m_lock, TRUE);
    m_registry->m_audioRepaintsOverflowed = true; // the flush then repaints everything
}

std::unique_ptr<TextMeasuringGraphics> CSynth::GetTextMeasuringGraphics()
{
    return GetSchematicViewServices().GetTextMeasuringGraphics(m_view);
}

void CSynth::FlushPendingRepaints()
{
    if (!m_registry)
        return;
    std::set<CInst*> whole;
    std::map<CInst*, std::vector<Gdiplus::RectF>> areas;
    bool everything = false;
    {
        CSingleLock lock(&m_registry->m_lock, TRUE);
        whole.swap(m_pendingRepaints);
        areas.swap(m_registry->m_pendingRects);
        CEngineRegistry& registry = *m_registry;
        for (size_t i = 0; i < registry.m_audioRepaintCount; ++i)
            if (CInst* component = registry.m_audioRepaints[i])
                whole.insert(component);
        registry.m_audioRepaintCount = 0;
        everything = registry.m_audioRepaintsOverflowed;
        registry.m_audioRepaintsOverflowed = false;
    }
    if (everything)
        RepaintComponent(nullptr, nullptr);
    for (CInst* component : whole)
        RepaintComponent(component, nullptr);
    for (const auto& [component, rects] : areas) {
        for (const Gdiplus::RectF& rect : rects)
            RepaintComponent(component, &rect);
    }
}

void CSynth::RepaintComponent(CInst* component, const Gdiplus::RectF* rect)
{
    SchematicViewServices& view = GetSchematicViewServices();
    if (!m_view || !view.IsVisible(m_view) || m_suspendCount > 0)
        return;
    if (!component) {
        view.RedrawWindow(m_view);
    } else {
        if (!component->IsInViewedModule())
            return;
        if (!rect) {
            view.RedrawInstance(m_view, component);
        } else {
            CInstCustom* module = component->GetParent();
            const Gdiplus::PointF position(float(component->GetX()), float(component->GetY()));
            view.RedrawInstanceArea(
                m_view, component,
                RepaintPixelRect(*rect, position, module->GetZoom(), module->GetViewOffset()));
        }
    }
    RefreshActionPanelForRepaint();
}

void CSynth::RefreshActionPanelForRepaint()
{
    const int updates = EffectiveNavigatorUpdates();
    if (updates < 2)
        GetSchematicViewServices().RefreshActionPanel(m_view, updates != 0);
}

void CSynth::InvalidateView(CInst* component, bool offsetMode, const Gdiplus::Rect& pixels,
                            bool refreshPanel, bool resetPanel)
{
    if (!m_view || m_suspendCount > 0)
        return;
    if (!IsWindowThread()) {
        if (component)
            InvalidateComponent(component, Gdiplus::RectF(), false);
        else
            RecordWholeViewRepaint();
        return;
    }
    SchematicViewServices& view = GetSchematicViewServices();
    CSingleLock lock(&m_guiMutex, TRUE);
    if (!view.IsVisible(m_view))
        return;
    if (offsetMode) {
        Gdiplus::Rect moved = pixels;
        if (m_viewedModule) {
            const Gdiplus::PointF scroll = m_viewedModule->GetViewOffset();
            moved.Offset(-int(scroll.X + 0.5f), -int(scroll.Y + 0.5f));
        }
        view.RedrawInstanceArea(m_view, component, moved);
    } else if (component) {
        view.RedrawInstance(m_view, component);
    } else {
        view.RedrawWindow(m_view);
    }
    if (resetPanel)
        view.RefreshActionPanel(m_view, false);
    else if (refreshPanel)
        RefreshActionPanelForRepaint();
}

void CSynth::RedrawComponentConnectors(CInst* component, bool narrow, bool refreshPanel)
{
    if (!m_view)
        return;
    if (!IsWindowThread()) {
        if (component)
            InvalidateComponent(component, Gdiplus::RectF(), false);
        return;
    }
    if (component)
        GetSchematicViewServices().RedrawConnectorAreas(m_view, component, narrow);
    if (refreshPanel)
        RefreshActionPanelForRepaint();
}

void CSynth::OnPanelResized(CInstModuleGui* panel)
{
    CInstCustom* module = panel ? panel->GetParent() : nullptr;
    if (!module)
        return;
    if (GetDeviceSwitch()) {
        if (m_view && m_viewedModule == module->GetParent())
            GetSchematicViewServices().ResizeForPanel(m_view, panel->GetWidth(), panel->GetHeight(),
                                                      module->GetZoom());
    } else if (m_topModule && module->GetParent() == m_topModule) {
        GetSchematicViewServices().ResizeEditor(m_vstPlugin, module);
    }
}

void CSynth::SetMouseCapture()
{
    // The window is the UI thread's: asked elsewhere, the capture waits for it there.
    if (!IsWindowThread()) {
        m_captureRequest->Post(true);
        return;
    }
    m_captureRequest->Supersede();
    if (m_view)
        GetSchematicViewServices().CaptureMouse(m_view);
}

void CSynth::ReleaseMouseCapture()
{
    if (!IsWindowThread()) {
        m_captureRequest->Post(false);
        return;
    }
    m_captureRequest->Supersede();
    if (m_view)
        GetSchematicViewServices().ReleaseMouse(m_view);
}

void CSynth::HoldMouseCapture(CInst* component)
{
    m_captureHolder = component;
    m_listeners.mouseCaptures.AddAgain(component);
}

void CSynth::DropMouseCapture(CInst* component)
{
    m_captureHolder = nullptr;
    m_listeners.mouseCaptures.RemoveAll(component);
}

void CSynth::GetPointerPos(int* x, int* y)
{
    GetSchematicViewServices().GetPointerPos(m_view, x, y);
}

void CSynth::SetPointerPos(int x, int y)
{
    GetSchematicViewServices().SetPointerPos(m_view, x, y);
}

void CSynth::ShowPointer(bool show)
{
    GetSchematicViewServices().ShowPointer(m_view, show);
}

ScreenRect CSynth::GetMonitorWorkArea()
{
    return GetSchematicViewServices().GetMonitorWorkArea(m_view);
}

void CSynth::ReleaseAllMouseCaptures()
{
    if (m_listeners.mouseCaptures.IsEmpty())
        return;
    // A component may leave the list while it releases its capture: walk a copy.
    const std::vector<CInst*> captures = m_listeners.mouseCaptures.Entries();
    for (CInst* component : captures) {
        if (CConnectorIn* input = component->GetInputConnector(0))
            input->R2L_ReleaseMouseCapture(component->NextTriggerId());
    }
    m_captureHolder = nullptr;
    m_listeners.mouseCaptures.Clear();
}

void CSynth::OnTimer()
{
    if (!m_crashReport.IsEmpty())
        return;
    CrashReportCloseDevices(this);
    CString report;
    {
        // Compiles free and replace code buffers under the engine lock, and one may have
        // run since the fault: the listing is read under the lock, and only from a buffer
        // that still lives; the report of code that is gone is its heading alone.
        EngineLockScope lock;
        AsmFaultRecord record = GetAsmFaultRecord();
        CodeRange range;
        if (record.codeStart && !(FindCodeRange(record.codeStart, range) &&
                                  range.start == record.codeStart && range.size >= record.codeSize))
            record.codeStart = nullptr;
        report = FormatAsmCrashReport(record);
    }
    if (report.IsEmpty())
        return;
    m_crashReport = report;
    if (m_dsoundOut)
        m_dsoundOut->TriggerFirstOutput(NextCallId());
    if (m_asioOut)
        m_asioOut->TriggerFirstOutput(NextCallId());
}
