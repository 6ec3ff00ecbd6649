#pragma once
// A form model's current page as one zenity --forms dialog. A form shows no starting
// text, so every row's label shows what its control holds now, and an empty answer leaves
// it so. The answers come back on one line, separated by a control character no one
// types, so that a typed "|" stays part of its answer; zenity reads and writes UTF-8.
#include "platform/mfc/CString.h"
#include "platform/window/DialogService.h"

#include <optional>
#include <string_view>
#include <vector>

// What separates the answers of a --forms dialog.
extern const char* const kZenityFormSeparator;

// The last line of a program's output, without its line end.
std::string_view ZenityLastLine(std::string_view output);

// The answers on the last line of a --forms dialog's output, back from UTF-8: exactly
// count of them, or nothing.
std::optional<std::vector<CString>> ReadZenityFormAnswers(const CString& output, size_t count);

// A form model's page as the rows of a --forms dialog: a "Page" combo when the model has
// pages, then each enabled control of the page (edits as entries, boxes as Yes/No combos,
// combos as combos), then a "Press" combo of the page's enabled buttons but OK and
// Cancel. Text controls and the reasons of the last refusal are the form's text. zenity
// splits a combo's values at "|", so a value shows it as "/" and is read back by place.
class ZenityForm {
public:
    explicit ZenityForm(const FormModel& model);

    std::vector<CString> Arguments(const CString& title, const std::vector<CString>& reasons) const;
    size_t RowCount() const { return m_rows.size(); }
    // The page's OK button (enabled or not), or, without one, a button to press instead
    // (a page that ends by a button of its own).
    bool HasOk() const { return m_hasOk; }
    bool HasPress() const;

    // The changes the answers make, in the rows' order: a Set for each changed edit or
    // combo, a Check for each changed box, then the page's tab and the button pressed.
    struct Changes {
        std::vector<FormEvent> events;
        bool askAgain = false; // a page or a button was chosen: show the form anew
    };
    Changes ChangesOf(const std::vector<CString>& answers) const;

    // The same rows for the same controls (what the form shows may have changed).
    bool HasRowsOf(const ZenityForm& other) const;

private:
    struct Row {
        enum class Kind { Page, Edit, Check, Combo, Press };
        Kind kind = Kind::Edit;
        int id = 0;
        CString label;
        CString now; // the current text or choice
        std::vector<CString> values; // as shown
        std::vector<CString> choices; // Combo: the choices the values show
        std::vector<int> ids;         // Page: the pages'; Press: the buttons'
    };
    void AddControl(const FormControl& control);

    std::vector<Row> m_rows;
    std::vector<CString> m_texts;
    bool m_hasOk = false;
};
