// The plain-text preset table of CInstPresetStorage: its writer, its reader, and the
// helpers the preset readers and writers share.
#include "engine/protocol/CConnectorOut.h"
#include "base/StringUtils.h"
#include "shell/presets/CInstPresetBase.h"
#include "shell/presets/CInstPresetStorage.h"
#include "shell/presets/PresetInputs.h"
#include "shell/presets/PresetTextReader.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kOptionKeepDevices = 1;
constexpr int kOptionKeepVoices = 2;
constexpr int kOptionNoRecompile = 4;

CString Escaped(CString text)
{
    EscapeText(text);
    return text;
}

// "Number of programs = N" and the like: the words, "=", and a count of at least 1.
void ReadCountLine(PresetTextReader& text, std::string_view words)
{
    text.SkipWhiteSpace();
    if (!text.TakeWordNoCase(words))
        throw PresetTextRefused();
    text.SkipWhiteSpace();
    if (!text.TakeChar('='))
        throw PresetTextRefused();
    text.SkipWhiteSpace();
    // The default of 0 lets this one test refuse a missing number as well as a count below 1.
    if (text.ReadTextInt(0) < 1)
        throw PresetTextRefused();
}

void ReadWord(PresetTextReader& text, std::string_view word)
{
    text.SkipWhiteSpace();
    if (!text.TakeWordNoCase(word))
        throw PresetTextRefused();
}

// A row no component takes: read past it. A float array's row takes its "(N)" mark and
// the N element lines after it.
void SkipRow(PresetTextReader& text, CString type)
{
    // ReadTextTable matches the type exactly, but here case and outer blanks are ignored, so a
    // "FLOAT" row that found no component is still skipped instead of refusing the table.
    type.Trim(" \t\r\n");
    type.MakeLower();
    if (type == "float" || type == "string") {
        text.ReadTextLine();
        return;
    }
    if (type != "float array")
        throw PresetTextRefused();
    int32_t lines = text.ReadArrayMark();
    text.ReadTextLine();
    // Blank lines do not count as elements, because the white space before each one is skipped
    // first. The test for the end keeps a huge N from looping on after the text has run out.
    for (; lines > 0 && !text.AtEnd(); --lines) {
        text.SkipWhiteSpace();
        text.ReadTextLine();
    }
}

} // namespace

int32_t CInstPresetStorage::WriteTextTable(CString& text, std::vector<CString>& names,
                                           bool currentOnly)
{
    PresetList list;
    CollectInStoreOrder(list);
    const int32_t programs = list.empty() ? 0 : list[0]->GetProgramCount();
    const int32_t current = list.empty() ? 0 : list[0]->GetCurrentProgram();
    const int32_t written = currentOnly ? 1 : programs;
    text.AppendFormat("Preset Table Format\r\nNumber of programs = %d\r\nNumber of parameters = %d\r\n",
                      written, int(list.size()));
    ChooseNames(names, programs, current, currentOnly);
    if (programs < 1 || list.empty())
        return written;
    text += "\r\nParameter\tType";
    for (const CString& name : names) {
        text += '\t';
        text += Escaped(name);
    }
    text += "\r\n";
    for (CInstPresetBase* component : list) {
        text += Escaped(component->GetParameterName());
        text += '\t';
        text += component->GetPresetTypeName();
        text += '\t';
        component->WriteTableText(text, currentOnly);
        text += "\r\n";
    }
    return written;
}

// Works in two phases: rows are parsed into PresetStage objects, and these are applied only after
// the last row has been read. A refusal in a late row therefore drops the earlier stages
// unapplied, and the names read are held back in the same way.
bool CInstPresetStorage::ReadTextTable(const CString& table, std::vector<CString>& names,
                                       bool currentOnly)
{
    PresetList list;
    CollectInStoreOrder(list);
    std::vector<std::unique_ptr<PresetStage>> stages;
    std::vector<CString> namesRead;
    try {
        PresetTextReader text(std::string_view(table.GetString(), size_t(table.GetLength())));
        text.SkipWhiteSpace();
        // The longer title has to be tried first, since the shorter one is its beginning: taken
        // first, it would leave " with Ordering" in front of the count line, which would then be
        // refused.
        const bool ordered = text.TakeWordNoCase("Preset Table Format with Ordering");
        if (!ordered && !text.TakeWordNoCase("Preset Table Format"))
            return false;
        ReadCountLine(text, "Number of programs");
        // Both counts only have to be at least 1; they are not compared with the components or
        // with the rows that follow.
        ReadCountLine(text, "Number of parameters");
        ReadWord(text, "Parameter");
        ReadWord(text, "Type");
        if (ordered)
            ReadWord(text, "Order");
        if (list.empty())
            return false;
        // Too few names do no harm: the field read stops at the line end without passing it, so
        // the remaining rounds get the empty default and add nothing. Names beyond the program
        // count are dropped by the ReadTextLine below.
        for (int32_t p = 0; p < list[0]->GetProgramCount(); ++p) {
            const CString name = text.ReadTextField(CString());
            if (!name.IsEmpty())
                namesRead.push_back(name);
        }
        text.ReadTextLine();
        // Each component takes one row at most, as its entry is erased on a match. With two
        // components of equal name and type, the first such row goes to the earlier one in store
        // order, the second to the other, and a third is skipped.
        std::vector<std::pair<CInstPresetBase*, CString>> open;
        open.reserve(list.size());
        for (CInstPresetBase* component : list)
            open.emplace_back(component, component->GetParameterName());
        for (;;) {
            text.SkipWhiteSpace();
            CString name = text.ReadTextField(CString());
            name.Trim(" \t\r\n");
            // Blank lines were skipped above, so at the end of the text the field comes back empty
            // and ends the loop.
            if (name.IsEmpty())
                break;
            CString type = text.ReadTextField(CString());
            // The order value is read only to get past its column; rows are matched by name and
            // type.
            if (ordered)
                text.ReadTextInt(0);
            if (StartsWith(type, "Float Array (")) {
                // The bracket is at index 12 of "Float Array (", so for "Float Array (8)" the text
                // "(8)" returns to the reader, where ReadArrayMark can find it, and the type is
                // cut to the plain name.
                text.PutBackFieldFrom(12);
                type = "Float Array";
            }
            const auto row = std::find_if(open.begin(), open.end(), [&](const auto& pair) {
                return pair.second == name && pair.first->GetPresetTypeName() == type;
            });
            if (row == open.end()) {
                SkipRow(text, type);
                continue;
            }
            stages.push_back(row->first->ReadTableText(text, currentOnly));
            open.erase(row);
        }
    } catch (const PresetTextRefused&) {
        return false;
    }
    // Stages are applied in the order of the table's rows, not in store order; a row may have
    // yielded a null stage.
    for (const std::unique_ptr<PresetStage>& stage : stages)
        if (stage)
            stage->Apply();
    names.insert(names.end(), namesRead.begin(), namesRead.end());
    return true;
}

// The option bits switch things off, so 0 leaves all three settings on. With 5 (1 + 4) the first
// and third of them become false and the voices setting stays true.
ProgramChangeScope::Options CInstPresetStorage::ChangeOptionsFrom(int options, bool notify,
                                                                  bool repaint)
{
    return {notify, !(options & kOptionKeepDevices), !(options & kOptionKeepVoices), repaint,
            !(options & kOptionNoRecompile)};
}

void CInstPresetStorage::ReselectProgram(int32_t program, ProgramChangeScope& change)
{
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_SetCurrentProg(CallId(program), 1);
    // The hold is cleared even when output 0 does not exist, and after the program has been sent
    // when it does.
    change.ClearCompileHold();
}

int32_t CInstPresetStorage::FirstCurrentProgram()
{
    PresetList list;
    CollectPresetComponents(list);
    // The first component collected answers for all of them.
    return list.empty() ? 0 : list[0]->GetCurrentProgram();
}

CString CInstPresetStorage::InputText(int input)
{
    return preset_inputs::Text(*this, input);
}

int CInstPresetStorage::InputInt(int input)
{
    return preset_inputs::Int(*this, input);
}

bool CInstPresetStorage::InputBoolean(int input)
{
    return preset_inputs::Boolean(*this, input);
}

bool CInstPresetStorage::InputLinked(int input)
{
    return preset_inputs::Linked(*this, input);
}

void CInstPresetStorage::Fire(int output)
{
    // For a missing output nothing is sent and no trigger id is used up.
    if (CConnectorOut* out = GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(NextTriggerId());
}
