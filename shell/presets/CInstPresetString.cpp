/*
 * Holds a text per program and lets shared helpers do the work on m_values: chunk records, table
 * rows, program selection and clearing. Reading a chunk or a table yields a stage instead of
 * changing the values, which follow when the stage is applied. A trigger on input 1 changes the
 * live text and, unless locked, the stored one.
 */
#include "shell/presets/CInstPresetString.h"

#include "base/StringUtils.h"
#include "shell/presets/PresetEntries.h"
#include "shell/presets/PresetTextReader.h"

using namespace preset_entries;

void CInstPresetString::SaveChunkData(CArchive& ar, bool currentOnly, bool liveForCurrent)
{
    SaveProgramValues(ar, m_values, currentOnly, liveForCurrent);
}

std::unique_ptr<PresetStage> CInstPresetString::StageChunkData(CArchive& ar, bool currentOnly)
{
    return StageProgramValues(*this, m_values, ar, currentOnly, DefaultValue(), 1);
}

std::unique_ptr<PresetStage> CInstPresetString::StageReset(bool currentOnly)
{
    return StageProgramReset(*this, m_values, currentOnly, DefaultValue());
}

void CInstPresetString::ResetToDefault(bool currentOnly)
{
    StageReset(currentOnly)->Apply();
}

void CInstPresetString::WriteTableText(CString& text, bool currentOnly)
{
    // The value is taken as a copy because EscapeText changes it in place; the stored text must
    // stay unescaped.
    WriteProgramRow(text, m_values, currentOnly, [](CString& out, CString value) {
        EscapeText(value);
        out += value;
    });
}

std::unique_ptr<PresetStage> CInstPresetString::ReadTableText(PresetTextReader& text,
                                                              bool currentOnly)
{
    const CString defaultValue = DefaultValue();
    auto stage = ReadProgramRow(*this, m_values, currentOnly,
                                [&](CString& value) { value = text.ReadTextField(defaultValue); });
    // Steps past the end of this row so that the next component reads its own.
    text.ReadTextLine();
    return stage;
}

void CInstPresetString::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1) {
        if (!CheckNewCallId(id, &m_lastCallId) || !CurrentInside())
            return;
        // Fired before the new text is read, so whoever reads output 0 now still gets the old one.
        Fire(1, id);
        m_values.live = InputText(1);
        if (!m_lock)
            m_values.stored[size_t(m_currentProgram)] = m_values.live;
        Fire(0, id);
        Fire(2, id);
    } else if (input == 4) {
        SetOrder(InputFloat(4));
    }
}

void CInstPresetString::L2R_SetNProgs(CallId count, int16_t, bool clear)
{
    SetProgramValueCount(m_values, count, clear, DefaultValue());
}

void CInstPresetString::L2R_SetCurrentProg(CallId program, int16_t, int force)
{
    SelectProgramValue(m_values, program, force);
}

void CInstPresetString::L2R_ClearCurrentProg(int16_t, int send)
{
    ClearCurrentProgramValue(m_values, send);
}

void CInstPresetString::L2R_SaveCurrentProg(int16_t)
{
    SaveCurrentProgramValue(m_values);
}

CString CInstPresetString::R2L_GetString(CallId, int16_t output)
{
    return output == 0 && CurrentInside() ? m_values.live : CString();
}

void CInstPresetString::LoadBin(CArchive& ar, int16_t fileVersion)
{
    Values values;
    // Each stored text takes at least one byte, so a count above the bytes left is refused before
    // allocating.
    values.stored.assign(size_t(ReadCount(ar, 1)), CString());
    for (CString& text : values.stored)
        ar >> text;
    ar >> m_lock;
    ar >> values.live;
    // Files up to version 146 hold the order as an integer; reading that as a float would misread
    // the bits.
    if (fileVersion > 146) {
        ar >> m_order;
    } else {
        INT order = 0;
        ar >> order;
        m_order = float(order);
    }
    m_values = std::move(values);
}

void CInstPresetString::SaveBin(CArchive& ar)
{
    // LoadBin reads these fields back in the same sequence, so both must change together.
    ar << INT(m_values.stored.size());
    for (const CString& text : m_values.stored)
        ar << text;
    ar << m_lock << m_values.live << m_order;
}
