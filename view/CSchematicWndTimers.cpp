// The schematic window's timers of the editor: the recovery save (102), the auto-link
// machine (1 to 3: the delay, the blinking candidates, the links made), and the hover
// phases of timer 100.
#include "view/CSchematicWnd.h"

#include "base/COptions.h"
#include "base/RunMode.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPhaseStep = 0.02f; // a second of hover every 50 ticks of 20 ms
constexpr float kPhaseWrap = 3600.0f;
// Past 3600 the phase drops by 1800 and not to 0, so it stays bounded while a long hover never
// looks like one that has just begun: 3600.01 becomes 1800.01.
constexpr float kPhaseBack = 1800.0f;

// Periods from the settings stay within what a timer can run: a stored 0 or negative value
// would otherwise fire the timer on every tick.
UINT PeriodMs(int64_t ms)
{
    // Takes 64 bits so that the caller can turn seconds into milliseconds without overflow:
    // 3,000,000 seconds give 3,000,000,000 ms, which is cut to INT32_MAX.
    return UINT(std::clamp<int64_t>(ms, 1, INT32_MAX));
}

float NextPhase(float phase)
{
    phase += kPhaseStep;
    return phase > kPhaseWrap ? phase - kPhaseBack : phase;
}

Gdiplus::RectF Union(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    // Written as a negated test so that a NaN size counts as empty too. An empty rectangle is left
    // out altogether; otherwise its corner at 0,0 would stretch the area to the origin.
    const bool aEmpty = !(a.Width > 0 && a.Height > 0), bEmpty = !(b.Width > 0 && b.Height > 0);
    if (aEmpty || bEmpty)
        return aEmpty ? b : a;
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    return Gdiplus::RectF(left, top, std::max(a.GetRight(), b.GetRight()) - left,
                          std::max(a.GetBottom(), b.GetBottom()) - top);
}

} // namespace

void CSchematicWnd::StartRecoveryTimer()
{
    // Cleared even when the timer is already running or may not start, so a completed action
    // always makes the next save possible.
    m_actionRunning = false;
    if (m_recoveryTimer || m_recoveryBusy)
        return;
    m_recoveryTimer = SetTimer(kRecoveryTimer, PeriodMs(int64_t(GetOptions().recoverySaveFrequency) * 1000));
}

void CSchematicWnd::StopRecoveryTimer()
{
    if (m_recoveryTimer)
        KillTimer(kRecoveryTimer);
    m_recoveryTimer = 0;
}

void CSchematicWnd::EndRecovery()
{
    StopRecoveryTimer();
    if (GetRunMode() == kRunModeEditor && m_recoverySaver)
        m_recoverySaver->RecoveryEnded();
}

void CSchematicWnd::OnRecoveryTimer()
{
    // Only the editor keeps recovery copies; elsewhere the tick does nothing.
    if (GetRunMode() != kRunModeEditor)
        return;
    // Keeps StartRecoveryTimer from starting a timer while the save or its message box is still in
    // progress.
    m_recoveryBusy = true;
    StopRecoveryTimer();
    COptions& options = GetOptions();
    if (options.autoRecovery && !m_actionRunning) {
        m_recoverySaving = true;
        const bool saved = m_recoverySaver && m_recoverySaver->SaveRecoveryCopy();
        // A failed save, or having no saver at all, switches the option off, and the test below
        // then ends recovery.
        options.autoRecovery = saved;
        m_recoverySaving = false;
        if (!saved)
            AfxMessageBox("The recovery copy of the schematic could not be saved. Automatic recovery is now off.",
                          MB_OK | MB_ICONERROR);
    }
    if (!options.autoRecovery) {
        EndRecovery();
        return;
    }
    m_recoveryBusy = false;
    if (CWnd::GetFocus() == this) {
        // StartRecoveryTimer clears m_actionRunning, so the flag has to be set after this call.
        StartRecoveryTimer();
        // The next tick saves only after another action has completed.
        m_actionRunning = true;
    } else {
        StopRecoveryTimer();
    }
}

void CSchematicWnd::StartAutoLinkTimer(UINT_PTR id, UINT periodMs)
{
    // One member holds whichever of the three phases is running, so the old timer is stopped
    // before another begins.
    if (m_autoLinkTimer)
        KillTimer(m_autoLinkTimer);
    m_autoLinkTimer = SetTimer(id, periodMs);
}

void CSchematicWnd::RestartAutoComplete()
{
    if (m_autoLinkTimer)
        KillTimer(m_autoLinkTimer);
    m_autoLinkTimer = 0;
    m_drag.candidateCount = 0;
    if (GetOptions().autoComplete)
        StartAutoLinkTimer(kAutoLinkDelayTimer, PeriodMs(GetOptions().completionDelay));
}

void CSchematicWnd::CancelAutoLink()
{
    m_pendingLinks.clear();
    m_drag.candidates.clear();
    if (m_autoLinkTimer)
        KillTimer(m_autoLinkTimer);
    m_autoLinkTimer = 0;
    m_drag.candidateCount = 0;
}

void CSchematicWnd::OnAutoLinkTimer(UINT_PTR id)
{
    // Windows timers repeat, but each phase should fire once, so the timer is stopped first and
    // the case starts the next one.
    if (m_autoLinkTimer)
        KillTimer(m_autoLinkTimer);
    m_autoLinkTimer = 0;
    switch (id) {
    case kAutoLinkDelayTimer:
        StartAutoLinkTimer(kAutoLinkFlashTimer, 100);
        break;
    case kAutoLinkFlashTimer:
        ++m_drag.candidateCount;
        if (!m_drag.candidates.empty())
            RepaintAutoLinks();
        // Counts 1 to 4 flash again and count 5 leads to the making. The links are therefore due
        // about 100 + 4 * 50 + 50 = 350 ms after the delay ends.
        StartAutoLinkTimer(m_drag.candidateCount < 5 ? kAutoLinkFlashTimer : kAutoLinkMakeTimer, 50);
        break;
    case kAutoLinkMakeTimer:
        for (const CLinkCandidate& candidate : m_drag.candidates) {
            const auto same = [&](const CLinkCandidate& p) { return p == candidate; };
            // A candidate may already be waiting in the pending list; adding it twice would ask
            // for the same link twice.
            if (std::none_of(m_pendingLinks.begin(), m_pendingLinks.end(), same))
                m_pendingLinks.push_back(candidate);
        }
        CreatePendingLinks();
        break;
    default:
        break;
    }
}

void CSchematicWnd::AnimateHover()
{
    Gdiplus::RectF area;
    if (m_hover.linkHovering) {
        m_hover.linkPhase = NextPhase(m_hover.linkPhase);
        area = GetLinkReadoutRect();
    }
    if (m_hover.connectorHovering) {
        m_hover.connectorPhase = NextPhase(m_hover.connectorPhase);
        // The ring reaches a quarter square beyond the connector.
        Gdiplus::RectF ring = GetConnectorRect();
        const float w = m_modifier.GetCurrentZoom() / 4 + 1;
        ring.Inflate(w, w);
        area = Union(area, Union(ring, GetConnectorReadoutRect()));
    }
    // Nothing is hovered, or the rectangles are empty, so there is nothing to repaint.
    if (!(area.Width > 0 && area.Height > 0))
        return;
    // Converting a float beyond the range of LONG is undefined, hence the clamp. It does not stop
    // NaN, which the finite tests below do.
    const auto pixel = [](float v) { return LONG(std::clamp(v, -1e9f, 1e9f)); };
    if (std::isfinite(area.X) && std::isfinite(area.Y) && std::isfinite(area.GetRight()) &&
        std::isfinite(area.GetBottom()))
        RedrawArea(RECT{pixel(std::floor(area.X)), pixel(std::floor(area.Y)), pixel(std::ceil(area.GetRight())),
                        pixel(std::ceil(area.GetBottom()))});
}
