/*
 * Follows a file drag over an area through over, leave and drop events. The paths are filtered
 * when the drag enters the area and again at the drop, and m_over records whether an accepted drag
 * is currently inside. The outputs of one event share a call id, with the paths sent ahead of the
 * point and the drop trigger. Events are claimed when accepted files are inside or when an
 * accepted drag ends.
 */
#include "components/gui/mouse/CInstMouseDropFiles.h"

#include "base/Files.h"
#include "base/StringUtils.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CConnectorIn.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kOutPaths = 0;
constexpr int16_t kOutX = 1;
constexpr int16_t kOutY = 2;
constexpr int16_t kOutOver = 3;
constexpr int16_t kOutDropped = 4;

// What a pattern keeps of itself: everything but wildcards, separators and the
// characters no file name holds.
constexpr const char* kPatternNoise = " <>|\\/.*?\";,:";

CString ExtensionOf(const CString& pattern)
{
    CString kept;
    // strchr also finds the terminating zero of the noise list, so the second test keeps a zero
    // character in the pattern from being taken for noise.
    for (int i = 0; i < pattern.GetLength(); ++i)
        if (!std::strchr(kPatternNoise, pattern[i]) || pattern[i] == '\0')
            kept += pattern[i];
    return "." + kept;
}

// The result includes the dot. A path without one gives an empty string, which matches no pattern,
// since ExtensionOf puts a dot in front of whatever it keeps.
CString LowerExtension(const CString& path)
{
    const int dot = path.ReverseFind('.');
    CString extension = dot < 0 ? CString() : path.Mid(dot);
    return extension.MakeLower();
}

} // namespace

std::vector<CString> CInstMouseDropFiles::Filter(const std::vector<CString>& paths, const CString& filterText,
                                                 bool folders, int limit)
{
    CString filter = filterText;
    filter.Trim();
    // Patterns and path extensions are both lowered, so the comparison ignores case: "*.WAV"
    // becomes ".wav" and accepts "Kick.Wav".
    filter.MakeLower();
    std::vector<CString> extensions;
    if (!filter.IsEmpty()) {
        std::vector<CString> pieces;
        SplitString(filter, pieces, ",", true, false);
        for (const CString& piece : pieces)
            extensions.push_back(ExtensionOf(piece));
    }
    std::vector<CString> accepted;
    for (const CString& path : paths) {
        const bool folder = FolderExists(path);
        bool pass;
        if (filter.IsEmpty())
            pass = !folder || folders;
        else
            pass = (folders && folder) ||
                   std::find(extensions.begin(), extensions.end(), LowerExtension(path)) != extensions.end();
        if (pass)
            accepted.push_back(path);
    }
    // The cut comes after the filtering, so rejected paths do not use up the limit. A limit of 0
    // or below still lets one path through.
    const size_t n = size_t(limit < 2 ? 1 : limit);
    if (accepted.size() > n)
        accepted.resize(n);
    return accepted;
}

void CInstMouseDropFiles::Send(int16_t output, CallId id) { mouse_steps::Fire(*this, output, id); }

void CInstMouseDropFiles::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!event || (event->kind != mouseDragOver && event->kind != mouseDragLeave && event->kind != mouseDrop))
        return;
    const CallId probe = NextTriggerId();
    bool inside = false;
    // A leave event pulls no area and counts as outside, as does any event while no area is
    // supplied.
    if (event->kind != mouseDragLeave)
        if (const Gdiplus::RectF* area = mouse_steps::PullArea(*this, 1, probe))
            inside = mouse_steps::InsideClickArea(*area, event->x, event->y);
    const CallId id = NextTriggerId();
    // While an accepted drag moves on inside the area, its paths are not filtered again. A
    // rejected drag leaves m_over false, so it is tested anew on its next move.
    if (inside && (!m_over || event->kind == mouseDrop)) {
        CConnectorIn* filter = GetInputConnector(2);
        CConnectorIn* folders = GetInputConnector(3);
        std::vector<CString> accepted =
            Filter(event->files, filter ? filter->R2L_GetString(id) : CString(),
                   folders && folders->R2L_GetBoolean(id), mouse_steps::PullInt(*this, 4, id));
        if (accepted.empty()) {
            // Nothing acceptable is treated as being outside: m_paths keeps its earlier content,
            // and a drop refused after an accepted hover still clears the over state below.
            inside = false;
        } else {
            m_paths = std::move(accepted);
            Send(kOutPaths, id);
        }
    }
    if (inside) {
        m_x = event->x;
        m_y = event->y;
        Send(kOutX, id);
        Send(kOutY, id);
        if (event->kind == mouseDrop) {
            // The drop trigger fires while m_over still has its old value; the over output changes
            // after it.
            Send(kOutDropped, id);
            if (m_over) {
                m_over = false;
                Send(kOutOver, id);
            }
        } else if (!m_over) {
            m_over = true;
            Send(kOutOver, id);
        }
        event->claimed = true;
        return;
    }
    // Reports the end of an accepted hover once. A drag that was not accepted here passes
    // unclaimed, so another component can still take it.
    if (m_over) {
        m_over = false;
        Send(kOutOver, id);
        event->claimed = true;
    }
}

std::vector<CString>* CInstMouseDropFiles::R2L_GetStringArray(CallId, int16_t output)
{
    // The caller gets a pointer to the member itself, whose content changes with the next accepted
    // drag or drop.
    return output == kOutPaths ? &m_paths : nullptr;
}

float CInstMouseDropFiles::R2L_GetFloat(CallId, int16_t output)
{
    return output == kOutX ? m_x : output == kOutY ? m_y : 0.0f;
}

bool CInstMouseDropFiles::R2L_GetBoolean(CallId, int16_t output) { return output == kOutOver && m_over; }
