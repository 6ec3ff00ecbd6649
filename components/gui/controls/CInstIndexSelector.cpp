/*
 * Turns a comma-separated text into clickable rows and sends the number and the text of the chosen
 * one. RebuildOptions is the centre: the constructor, OnAttach and every trigger run it, and it
 * reads the inputs, splits and sorts the text, then settles the index. A change found before the
 * first trigger waits in m_changed until that trigger sends it on. A click goes through
 * SelectOption and a value from the properties module through PropertyChanged; both send without
 * rebuilding the rows.
 */
#include "components/gui/controls/CInstIndexSelector.h"

#include "base/StringUtils.h"
#include "components/gui/controls/PropertiesTab.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int16_t kListInput = 0;
constexpr int16_t kSortInput = 1;
constexpr int16_t kChoiceInput = 2;
constexpr int16_t kIndexOutput = 0;
constexpr int16_t kTextOutput = 1;
// What the properties module reads of the list through its fourth input.
constexpr int16_t kListProperty = 3;

// The view points into the string's own buffer, so it must not outlive the string or a change to
// it. Views compare by unsigned byte value, then length: "B" sorts before "a", and "10" before
// "9".
std::string_view Bytes(const CString& text)
{
    return {text.GetString(), size_t(text.GetLength())};
}

} // namespace

CInstIndexSelector::CInstIndexSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = true, .rowsOnLeft = true}),
      m_properties(this)
{
    m_outlineColour = 0xFF80C080;
    m_selectedColour = 0xFF004000;
    m_textIndent = 0.5f;
    // In a constructor the virtual call runs this class's version, even for a derived object.
    m_changed = RebuildOptions();
    // Made while a schematic loads, it has no links yet: the rows come once the load has
    // made them.
    TrackNewInstance();
}

// ---- Selection ---------------------------------------------------------------------------

void CInstIndexSelector::SelectOption(int index, bool byUser)
{
    CInstOptionSelector::SelectOption(index, byUser);
    if (!byUser)
        return;
    const CallId id = NextTriggerId();
    SendOutputs(id);
    if (CPropertiesRelink* relink = m_properties.GetRelink(); relink && m_properties.IsOn())
        relink->TriggerModule(id, 0);
}

int CInstIndexSelector::GetRequiredRows()
{
    // Two rows for each input plus three: three inputs ask for at least 9 rows, however short the
    // list is.
    return std::max(2 * GetInputCount() + 3, CInstOptionSelector::GetRequiredRows());
}

void CInstIndexSelector::SendOutputs(CallId id)
{
    for (const int16_t output : {kIndexOutput, kTextOutput})
        if (CConnectorOut* out = GetOutput(output))
            out->L2R_TriggerId(id);
}

// ---- The list ----------------------------------------------------------------------------

bool CInstIndexSelector::RebuildOptions()
{
    const CallId id = NextTriggerId();
    CConnectorIn* listInput = GetInput(kListInput);
    CConnectorIn* sortInput = GetInput(kSortInput);
    const CString text = listInput ? listInput->R2L_GetString(id) : CString();
    const bool sort = sortInput && sortInput->R2L_GetBoolean(id);
    // Sorted rows come from a text remembered byte for byte; unsorted ones are split again
    // each time, so turning the sorting off or emptying the list always shows.
    bool changed = !sort || !m_sortedText || Bytes(*m_sortedText) != Bytes(text);
    // Taken before the index is corrected below, so that a moved index counts as a change even
    // when the rows stay the same.
    const int before = GetSelectedIndex();
    if (changed) {
        m_options.clear();
        SplitString(text, m_options, ",", true, true);
        if (sort) {
            std::stable_sort(m_options.begin(), m_options.end(),
                             [](const CString& a, const CString& b) { return Bytes(a) < Bytes(b); });
            m_sortedText = text;
        } else {
            m_sortedText.reset();
        }
    }
    // The received text is looked up last, so it wins over the index that FixIndex kept or reset.
    FixIndex();
    ChooseReceivedText(id);
    return changed || GetSelectedIndex() != before;
}

// An index still inside the list is kept even if another text now stands there: at index 1,
// "a,b,c" replaced by "x,y" chooses y, while "x" alone puts the index back to 0.
void CInstIndexSelector::FixIndex()
{
    const int current = GetSelectedIndex();
    if (m_options.empty())
        SetOptionSelected(-1);
    else if (current < 0 || current >= int(m_options.size()))
        SetOptionSelected(0);
}

void CInstIndexSelector::ChooseReceivedText(CallId id)
{
    CConnectorIn* choice = GetInput(kChoiceInput);
    if (!choice || choice->GetLinkCount() == 0)
        return;
    const CString wanted = choice->R2L_GetString(id);
    if (wanted.IsEmpty())
        return;
    // A current row that already matches stays chosen, which matters with duplicates: in "a,b,a"
    // at index 2, a received "a" keeps 2, where the search below would go to 0.
    const int current = GetSelectedIndex();
    if (current >= 0 && current < int(m_options.size()) && Bytes(m_options[size_t(current)]) == Bytes(wanted))
        return;
    const auto found = std::find_if(m_options.begin(), m_options.end(),
                                    [&](const CString& option) { return Bytes(option) == Bytes(wanted); });
    if (found != m_options.end())
        SetOptionSelected(int(found - m_options.begin()));
}

// ---- Protocol ----------------------------------------------------------------------------

void CInstIndexSelector::OnAttach()
{
    CInstOptionSelector::OnAttach();
    m_changed = RebuildOptions() || m_changed;
}

void CInstIndexSelector::L2R_TriggerId(CallId id, int16_t input)
{
    // The rebuild stands left of the || so that it runs even when m_changed is already set.
    m_changed = RebuildOptions() || m_changed;
    if (!m_changed)
        return;
    // Cleared before sending, so a trigger that comes back during the sending does not find the
    // old change still pending.
    m_changed = false;
    if (IEngineServices* engine = Engine()) {
        if ((input == kSortInput || input == kChoiceInput) && IsInViewedModule())
            engine->InvalidateView(this, false, Gdiplus::Rect(), false, false);
        if (CheckNewCallId(id, &m_lastCallId))
            SendOutputs(id);
    }
    if (CPropertiesRelink* relink = m_properties.GetRelink(); relink && m_properties.IsOn()) {
        // The list goes first because the index counts the rows of that list.
        relink->TriggerModule(id, kListProperty);
        relink->TriggerModule(id, 0);
    }
}

int CInstIndexSelector::R2L_GetInt(CallId, int16_t output)
{
    // No choice is -1 inside but 0 here, the same as the first row; the text output is then empty.
    return output == kIndexOutput ? std::max(GetSelectedIndex(), 0) : 0;
}

CString CInstIndexSelector::R2L_GetString(CallId, int16_t output)
{
    const int current = GetSelectedIndex();
    if (output == kTextOutput)
        return current >= 0 && current < int(m_options.size()) ? m_options[size_t(current)] : CString();
    // Joined from the rows, not copied from the input: "b,a" with sorting on reads as "a,b".
    if (output == kListProperty && m_properties.IsOn() && !m_options.empty()) {
        CString joined = m_options.front();
        for (size_t i = 1; i < m_options.size(); ++i)
            joined += "," + m_options[i];
        return joined;
    }
    return CString();
}

void CInstIndexSelector::PropertyChanged(CallId id, uint8_t)
{
    CPropertiesRelink* relink = m_properties.GetRelink();
    if (!relink)
        return;
    // Sets the row directly, because SelectOption with byUser true would trigger the properties
    // module that has just sent this value.
    SetOptionSelected(relink->ReadModuleInt(id));
    SendOutputs(id);
    InvalidateOptions();
}

// ---- Properties module ---------------------------------------------------------------

void CInstIndexSelector::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInstOptionSelector::Draw(graphics, x, y, zoom, drawFlags);
    if (IsPropertiesOn())
        DrawPropertiesTab(graphics, x + GetWidth() - 2.8f, y + float(GetRequiredRows()) - 1.25f, zoom);
}

void CInstIndexSelector::CreatePropertyPrefab()
{
    m_properties.CreateModule(4004); // "Drop List"
}

void CInstIndexSelector::KeepPropertyModule()
{
    m_properties.KeepModule();
}

void CInstIndexSelector::ResendPropertyValue()
{
    if (Engine())
        SendToProperties();
}

void CInstIndexSelector::DestroyPropertyPrefab()
{
    m_properties.DeleteModule();
}

void CInstIndexSelector::SetData(CStateData* state)
{
    // The content of the state is not read here; a state that is not null only makes the list and
    // the index go out to the properties module again.
    if (state)
        SendToProperties();
}

void CInstIndexSelector::SendToProperties()
{
    CPropertiesRelink* relink = m_properties.GetRelink();
    if (!relink || !m_properties.IsOn())
        return;
    relink->TriggerModule(NextTriggerId(), kListProperty);
    relink->TriggerModule(NextTriggerId(), 0);
}

void CInstIndexSelector::OnRemove()
{
    CInstOptionSelector::OnRemove();
    m_properties.OwnerRemoved();
}

void CInstIndexSelector::OnReinsert()
{
    CInstOptionSelector::OnReinsert();
    m_properties.OwnerReinserted();
}

void CInstIndexSelector::Register()
{
    m_properties.RelinkPropertiesOuts();
}

void CInstIndexSelector::Unregister()
{
    CInstOptionSelector::Unregister();
    m_properties.RelinkPropertiesOuts();
}

// ---- Stored part -------------------------------------------------------------------------

void CInstIndexSelector::LoadBin(CArchive& ar, int16_t fileVersion)
{
    CInstOptionSelector::LoadBin(ar, fileVersion);
    m_properties.Adopt(m_properties.Read(ar, fileVersion), true);
}

void CInstIndexSelector::SaveBin(CArchive& ar)
{
    CInstOptionSelector::SaveBin(ar);
    m_properties.Save(ar);
}
