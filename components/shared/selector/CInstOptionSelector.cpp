/*
 * Keeps the selection of an option list in one of two forms fixed at construction: a single
 * current index with -1 for none, or a sorted vector of distinct indexes. Toggles go through the
 * virtual SelectOption and DeselectOption, and so do restored indexes through SelectOption when
 * side effects are wanted; SetOptionSelected changes the state directly. LoadSelection reads the
 * fields in the order SaveBin writes them, so the two must change together.
 */
#include "components/shared/selector/CInstOptionSelector.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// For a version 12 record LoadSelection returns before it reads anything, and the size and
// selection stay as they were.
constexpr int16_t kFirstStoredVersion = 13;

} // namespace

CInstOptionSelector::CInstOptionSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                                         Look look)
    : CInst(typeId, synth, parent, x, y), m_rowsOnLeft(look.rowsOnLeft), m_singleSelect(look.singleSelect)
{
    // The inner width becomes 14 - 2 = 12. During construction this call reaches this class's
    // SetSize, not a subclass's override.
    SetSize(14.0f, 8.0f);
}

// ---- Selection ---------------------------------------------------------------------------

void CInstOptionSelector::SelectOption(int index, bool)
{
    SetOptionSelected(index);
}

void CInstOptionSelector::DeselectOption(int index)
{
    if (m_singleSelect)
        m_current = -1;
    else
        ClearOptionSelected(index);
}

void CInstOptionSelector::SetOptionSelected(int index)
{
    if (m_singleSelect) {
        m_current = index;
        return;
    }
    if (index < 0)
        return;
    // The insertion point keeps the vector ascending and free of duplicates: 3 added to {1, 5}
    // gives {1, 3, 5}, and 5 added again changes nothing. The binary searches and the front() in
    // GetSelectedIndex depend on this order.
    const auto at = std::lower_bound(m_selected.begin(), m_selected.end(), index);
    if (at == m_selected.end() || *at != index)
        m_selected.insert(at, index);
}

void CInstOptionSelector::ClearOptionSelected(int index)
{
    const auto at = std::lower_bound(m_selected.begin(), m_selected.end(), index);
    if (at != m_selected.end() && *at == index)
        m_selected.erase(at);
}

bool CInstOptionSelector::IsOptionSelected(int index) const
{
    if (m_singleSelect)
        return index == m_current;
    return std::binary_search(m_selected.begin(), m_selected.end(), index);
}

int CInstOptionSelector::GetSelectedIndex() const
{
    if (m_singleSelect)
        return m_current;
    return m_selected.empty() ? -1 : m_selected.front();
}

int CInstOptionSelector::CountSelected() const
{
    if (m_singleSelect)
        return m_current != -1 ? 1 : 0;
    return int(m_selected.size());
}

void CInstOptionSelector::ToggleOption(int index)
{
    // Asked before the blocked test, so an option that became blocked while selected can still be
    // deselected.
    if (IsOptionSelected(index))
        DeselectOption(index);
    else if (!IsOptionBlocked(index))
        SelectOption(index, true);
}

void CInstOptionSelector::ReopenStoredSelection()
{
    if (m_singleSelect) {
        // Toggling the current option as it stands would deselect it and lose the stored
        // choice; it is taken out first, so the toggle selects it again.
        const int stored = m_current;
        if (stored == -1)
            return;
        m_current = -1;
        ToggleOption(stored);
        return;
    }
    // A copy, because each pass erases from m_selected and may insert again, which would
    // invalidate iterators into it.
    const std::vector<int> stored = m_selected;
    for (const int index : stored) {
        ClearOptionSelected(index);
        ToggleOption(index);
    }
}

// ---- Geometry ----------------------------------------------------------------------------

int CInstOptionSelector::BaseRows(size_t optionCount)
{
    // Two units per option plus three, at least five: 0 or 1 options give 5, 4 options give 11.
    return std::max(2 * int(optionCount) + 3, 5);
}

int CInstOptionSelector::GetRequiredRows()
{
    return BaseRows(m_options.size());
}

Gdiplus::RectF* CInstOptionSelector::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    *out = Gdiplus::RectF((float(GetX()) - 1.0f) * zoom, float(GetY()) * zoom, (m_width + 2.0f) * zoom,
                          float(GetRequiredRows()) * zoom);
    return out;
}

void CInstOptionSelector::SetSize(float w, float)
{
    // A NaN from a stored record would otherwise pass the minimum.
    m_width = std::isnan(w) ? kMinimumWidth : std::max(w - 2.0f, kMinimumWidth);
    // Connector offsets are int16_t, so the edge is capped before the cast; m_width itself keeps
    // the larger value.
    const float right = std::min(m_width, 32767.0f);
    int index = 0;
    for (CConnectorOut* out : m_outputs) {
        out->SetIndex(index++);
        out->SetOffsets(int16_t(right), out->GetYOffset());
    }
}

void CInstOptionSelector::InvalidateOptions()
{
    IEngineServices* engine = Engine();
    if (!engine || !GetParent() || !IsInViewedModule())
        return;
    const float z = GetParent()->GetZoom();
    Gdiplus::RectF box;
    GetBoundingRect(&box, z);
    // The bounding box begins one unit left of the body. With rows on the left the area therefore
    // runs from the component's position to m_width - 2, where RowBox ends too; otherwise it runs
    // from 2 to m_width.
    const float left = box.X + (m_rowsOnLeft ? 1.0f : 3.0f) * z;
    const float right = box.X + box.Width - (m_rowsOnLeft ? 3.0f : 1.0f) * z;
    const float bottom = box.Y + float(BaseRows(m_options.size()) - 1) * z;
    const int l = int(left);
    const int t = int(box.Y);
    // The area flag: without it the engine repaints the whole body and drops the rows.
    engine->InvalidateView(this, true, Gdiplus::Rect(l, t, int(right) - l, int(bottom) - t), false, false);
}

// ---- Stored part -------------------------------------------------------------------------

void CInstOptionSelector::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadSelection(ar, fileVersion, true);
}

void CInstOptionSelector::LoadSelection(CArchive& ar, int16_t fileVersion, bool sideEffects)
{
    if (fileVersion < kFirstStoredVersion)
        return;
    float width = 0.0f;
    float height = 0.0f;
    ar >> width >> height;
    const auto restore = [&](int index) {
        if (!sideEffects)
            SetOptionSelected(index);
        else if (!IsOptionBlocked(index))
            SelectOption(index, false);
    };
    if (m_singleSelect) {
        INT current = -1;
        ar >> current;
        // A stored -1 takes this way too, so a subclass's IsOptionBlocked and SelectOption must
        // cope with -1.
        restore(current);
    } else {
        INT count = 0;
        ar >> count;
        // Tested before the cast to unsigned, which would turn -1 into an enormous count.
        if (count < 0)
            throw std::length_error("option selector: negative count of selected options");
        ar.CheckCountFits(ULONGLONG(count), sizeof(INT));
        // All indexes are read before the first is restored, so no SelectOption override runs
        // while the archive is still inside the list.
        std::vector<int> stored(static_cast<size_t>(count));
        for (int& index : stored)
            ar >> index;
        for (const int index : stored)
            restore(index);
    }
    // Set directly, since SetSize ignores its height argument.
    m_height = height;
    // The 2 added here cancels the 2 that SetSize takes off: a saved width of 12 goes in as 14 and
    // comes out as 12.
    SetSize(width + 2.0f, height);
}

void CInstOptionSelector::SaveBin(CArchive& ar)
{
    ar << m_width << m_height;
    if (m_singleSelect) {
        ar << INT(m_current);
        return;
    }
    ar << INT(m_selected.size());
    for (const int index : m_selected)
        ar << INT(index);
}
