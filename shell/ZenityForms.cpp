/*
 * Turns a form model's current page into the argument vector of one zenity --forms run and the
 * answer line back into model events. The constructor fills m_rows once; Arguments writes one
 * field per row in that order, and ChangesOf pairs answers with rows by index alone. Answers must
 * therefore be read against the form that was shown, or against one for which HasRowsOf holds.
 * ReadZenityFormAnswers sits between the two steps and rejects a line with the wrong number of
 * answers, so a shifted line cannot reach the wrong control.
 */
#include "shell/ZenityForms.h"

#include "platform/mfc/Cp1252.h"

#include <string>

// Passed whole to --separator, while the reader splits at its first character only, so it has to
// stay one character long.
const char* const kZenityFormSeparator = "\x1f";

namespace {

CString Decimal(int value) { return CString(std::to_string(value).c_str()); }

// A text as a combo value: zenity splits the values at "|".
CString ComboValue(const CString& text)
{
    CString value = text;
    value.Replace('|', '/');
    return value;
}

std::vector<CString> ComboValues(const std::vector<CString>& texts)
{
    std::vector<CString> values;
    for (const CString& text : texts)
        values.push_back(ComboValue(text));
    return values;
}

const char* YesNo(bool on) { return on ? "Yes" : "No"; }

// A control's label: its id, its caption when it has one, and what it holds now.
CString Label(int id, const CString& caption, const CString& now)
{
    // Id 12 with the caption "Loop" and the state "Yes" gives "12 Loop: Yes"; without a caption it
    // is "12: Yes".
    CString label = Decimal(id);
    if (!caption.IsEmpty())
        label += " " + caption;
    return label + ": " + now;
}

CString Joined(const std::vector<CString>& values, const char* between)
{
    CString text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? CString(between) : CString()) + values[i];
    return text;
}

std::vector<CString> FormStart(const CString& title, const CString& text)
{
    return {CString("zenity"), CString("--forms"), "--title=" + title, "--text=" + text,
            "--separator=" + CString(kZenityFormSeparator)};
}

void AddEntry(std::vector<CString>& argv, const CString& label) { argv.push_back("--add-entry=" + label); }

void AddCombo(std::vector<CString>& argv, const CString& label, const std::vector<CString>& values)
{
    // zenity gives --combo-values to the combo added just before it, so these two arguments must
    // stay adjacent and in this order.
    argv.push_back("--add-combo=" + label);
    argv.push_back("--combo-values=" + Joined(values, "|"));
}

const std::vector<CString>& YesNoValues()
{
    static const std::vector<CString> values = {CString("Yes"), CString("No")};
    return values;
}

} // namespace

std::string_view ZenityLastLine(std::string_view text)
{
    // Line ends go first, so "note\nanswer\r\n" gives "answer" and not the empty text after the
    // last break. The result is a view into the caller's text and lives no longer than it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const size_t start = text.find_last_of('\n');
    return start == std::string_view::npos ? text : text.substr(start + 1);
}

std::optional<std::vector<CString>> ReadZenityFormAnswers(const CString& output, size_t count)
{
    std::string_view line = ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength())));
    std::vector<CString> answers;
    // The body runs at least once, so an empty line counts as one empty answer, which is what a
    // one-row form left untouched gives. Two separators in a row give an empty answer between
    // them, keeping later answers in place.
    for (;;) {
        const size_t end = line.find(kZenityFormSeparator[0]);
        answers.push_back(Utf8ToCString(line.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        line.remove_prefix(end + 1);
    }
    if (answers.size() != count)
        return std::nullopt;
    return answers;
}

// ---- A form model's page ------------------------------------------------------------------

ZenityForm::ZenityForm(const FormModel& model)
{
    const std::vector<int> pages = model.Pages();
    const int page = model.CurrentPage();
    if (!pages.empty()) {
        // The values are built from the same list as ids, index by index; ChangesOf finds the page
        // by that shared place.
        Row row{Row::Kind::Page, 0, "Page: " + Decimal(page), Decimal(page), {}, {}, pages};
        for (int id : pages)
            row.values.push_back(Decimal(id));
        m_rows.push_back(std::move(row));
    }
    Row press{Row::Kind::Press, 0, CString("Press"), CString(), {}, {}, {}};
    for (const FormControl& control : model.Controls()) {
        // A control with page 0 belongs to every page.
        if (control.page != page && control.page != 0)
            continue;
        // Tested before the enabled state, so a disabled OK still sets m_hasOk.
        if (control.kind == FormControl::Kind::Button && control.id == IDOK) {
            m_hasOk = true; // the form's own OK presses it, and says why when it is disabled
        } else if (!control.enabled) {
            continue;
        } else if (control.kind != FormControl::Kind::Button) {
            AddControl(control);
        } else if (control.id != IDCANCEL) {
            // A button shows as "7: Save", or "7" without a caption. The id in front keeps buttons
            // with equal captions apart, since the answer is matched by its text.
            press.values.push_back(control.text.IsEmpty() ? Decimal(control.id)
                                                          : Decimal(control.id) + ": " + ComboValue(control.text));
            press.ids.push_back(control.id);
        }
    }
    // Has to be the last row added, because HasPress looks at the last row only.
    if (!press.ids.empty())
        m_rows.push_back(std::move(press));
}

void ZenityForm::AddControl(const FormControl& control)
{
    switch (control.kind) {
    case FormControl::Kind::Edit:
        m_rows.push_back({Row::Kind::Edit, control.id, Label(control.id, CString(), control.text), control.text, {}, {}, {}});
        break;
    case FormControl::Kind::Check: {
        const CString now = YesNo(control.checked);
        m_rows.push_back({Row::Kind::Check, control.id, Label(control.id, control.text, now), now, YesNoValues(), {}, {}});
        break;
    }
    case FormControl::Kind::Combo:
        // The label and values show "/" for "|", while now and choices keep the model's own text,
        // which is what a Set event must carry.
        m_rows.push_back({Row::Kind::Combo, control.id, Label(control.id, CString(), ComboValue(control.text)),
                          control.text, ComboValues(control.choices), control.choices, {}});
        break;
    case FormControl::Kind::Text:
        m_texts.push_back(control.text);
        break;
    case FormControl::Kind::Button:
        break;
    }
}

std::vector<CString> ZenityForm::Arguments(const CString& title, const std::vector<CString>& reasons) const
{
    std::vector<CString> texts = m_texts;
    texts.insert(texts.end(), reasons.begin(), reasons.end());
    std::vector<CString> argv = FormStart(title, Joined(texts, "\n"));
    for (const Row& row : m_rows) {
        if (row.kind == Row::Kind::Edit)
            AddEntry(argv, row.label);
        else
            AddCombo(argv, row.label, row.values);
    }
    // Converted once, after the whole vector is put together, so no piece is encoded twice. The
    // separator is ASCII and passes unchanged.
    for (CString& word : argv) // zenity reads and shows UTF-8
        word = CString(CStringToUtf8(word).c_str());
    return argv;
}

ZenityForm::Changes ZenityForm::ChangesOf(const std::vector<CString>& answers) const
{
    Changes changes;
    // Kept apart because a tab change or click must find the edits already made: text typed in row
    // 2 and page 3 chosen in row 1 give the Set first, then the Tab.
    std::vector<FormEvent> last; // the page's tab and the button come after the controls
    for (size_t i = 0; i < m_rows.size() && i < answers.size(); ++i) {
        const Row& row = m_rows[i];
        const CString& answer = answers[i];
        // An empty answer means "leave as it is", so it never clears an edit.
        if (answer.IsEmpty() || answer == row.now)
            continue;
        switch (row.kind) {
        case Row::Kind::Edit:
            changes.events.push_back({FormEvent::Kind::Set, row.id, answer, false});
            break;
        case Row::Kind::Combo:
            for (size_t k = 0; k < row.values.size(); ++k)
                if (row.values[k] == answer) {
                    // Needed for a current choice such as "a|b": its answer "a/b" differs from now
                    // and passes the test above, but the choice at that place equals now, so no
                    // event is made.
                    if (row.choices[k] != row.now)
                        changes.events.push_back({FormEvent::Kind::Set, row.id, row.choices[k], false});
                    break;
                }
            break;
        case Row::Kind::Check:
            // Any other text leaves the box alone instead of counting as No.
            if (answer == "Yes" || answer == "No")
                changes.events.push_back({FormEvent::Kind::Check, row.id, CString(), answer == "Yes"});
            break;
        case Row::Kind::Page:
        case Row::Kind::Press:
            for (size_t k = 0; k < row.values.size(); ++k)
                if (row.values[k] == answer)
                    last.push_back({row.kind == Row::Kind::Page ? FormEvent::Kind::Tab : FormEvent::Kind::Click,
                                    row.ids[k], CString(), false});
            break;
        }
    }
    changes.askAgain = !last.empty();
    changes.events.insert(changes.events.end(), last.begin(), last.end());
    return changes;
}

bool ZenityForm::HasPress() const { return !m_rows.empty() && m_rows.back().kind == Row::Kind::Press; }

// Compares what the pairing by index depends on: kind, id and ids. The ids matter because Page and
// Press rows all have id 0. Labels, current values and combo choices may differ.
bool ZenityForm::HasRowsOf(const ZenityForm& other) const
{
    if (m_rows.size() != other.m_rows.size())
        return false;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind != other.m_rows[i].kind || m_rows[i].id != other.m_rows[i].id ||
            m_rows[i].ids != other.m_rows[i].ids)
            return false;
    return true;
}
