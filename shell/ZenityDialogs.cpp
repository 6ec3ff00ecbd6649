/*
 * Answers the program's dialog requests by running zenity and reading its exit code and output.
 * For each kind of request one function builds the argument list and another reads the answer,
 * both free of any window, while the ZenityDialogs methods join the two through RunDialogProgram.
 * Exit code 0 means OK, -1 that zenity did not run, which is noted, and for the choosers, lists
 * and entries any other code is taken as a cancel. Requests with several parts run one window
 * after another and return nothing if one is cancelled.
 */
#include "shell/ZenityDialogs.h"

#include "shell/ZenityForms.h"

#include "base/ProcessRunner.h"
#include "platform/mfc/Cp1252.h"
#include "platform/win/UiThread.h"
#include "platform/window/WindowLayer.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

namespace {

// What the modal loop waits on when no window layer runs: only posted work and timers.
class NoEventSource final : public UiThreadEventSource {
public:
    int Fd() override { return -1; }
    void Dispatch() override {}
};

// Runs the program; on our UI thread the wait is a modal loop, elsewhere a plain wait.
ProcessResult RunDialogProgram(const std::vector<CString>& argv)
{
    // Only the UI thread has posted work and timers to keep going; any other thread can simply
    // block. On the UI thread that work runs while the dialog is open, so a caller must expect
    // state to change before this returns.
    if (!UiThread::IsUiThread())
        return RunProgram(argv, CString());
    ProcessResult result;
    std::atomic<bool> done{false};
    std::thread runner([&] {
        result = RunProgram(argv, CString());
        // Set before the post below, so that the woken loop finds it true; the other way round the
        // loop could look too early and go back to sleep. The release pairs with the loop's
        // acquire.
        done.store(true, std::memory_order_release);
        PostToUiThread([] {}); // wakes the loop to look at done
    });
    NoEventSource none;
    WindowLayer* layer = WindowLayer::Existing();
    UiThread::RunModalLoop([&] { return done.load(std::memory_order_acquire); },
                           layer ? static_cast<UiThreadEventSource&>(*layer) : none);
    // The runner writes to result and done, which live in this frame, so it must have finished
    // before they go. Destroying a thread that is still joinable would also end the process.
    runner.join(); // also when the loop ended because the UI thread stops
    return result;
}

// A channel: one to three digits, at most 255.
bool ReadChannel(std::string_view text, unsigned& value)
{
    // Three digits bound the sum below to 999, so it cannot overflow; "256" to "999" are refused
    // by the last test. On false, value may hold a partial number.
    if (text.empty() || text.size() > 3)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= 255;
}

// Alpha: 0 or 1, or a fraction between them ("0.5", "1.0"); read by hand, whatever the
// locale's decimal point.
bool IsAlpha(std::string_view text)
{
    // Without a point, substr(0, npos) takes the whole text, so a plain "0" or "1" passes with an
    // empty fraction. "0." is refused, because a point needs digits after it.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole != "0" && whole != "1")
        return false;
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 16))
        return false;
    // After a whole part of 1 only zeros may follow: "1.0" passes and "1.5" does not.
    for (char c : fraction)
        if (c < '0' || c > '9' || (whole == "1" && c != '0'))
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A character other than a blank is known to exist here, so find_last_not_of cannot return
    // npos.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "name | pattern pattern" from the ";"-separated patterns; empty ones are left out.
CString ZenityFilter(const FileFilter& filter)
{
    // The description "Text" with the patterns "*.txt; *.*" becomes "Text | *.txt *".
    std::string text = std::string(filter.description.GetString()) + " |";
    std::string_view patterns(filter.patterns.GetString(), size_t(filter.patterns.GetLength()));
    while (!patterns.empty()) {
        const size_t end = patterns.find(';');
        const std::string_view pattern = Trimmed(patterns.substr(0, end));
        // "*.*" stands for every file, also those without a dot in their name
        if (!pattern.empty())
            text.append(" ").append(pattern == "*.*" ? std::string_view("*") : pattern);
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
    }
    return CString(text.c_str());
}

// The folder and the file name in one path, as zenity starts from it.
CString StartingPath(const CString& folder, const CString& fileName)
{
    // A folder that already ends in a slash, such as the root, does not get a second one. With an
    // empty file name "/home/a" becomes "/home/a/", which names the folder itself and not an entry
    // of its parent.
    if (folder.IsEmpty() || folder.Right(1) == "/")
        return folder + fileName;
    return folder + "/" + fileName;
}

} // namespace

std::vector<CString> ZenityFileArguments(const FileRequest& request)
{
    // Option and value travel as one argument, so a title that begins with a dash cannot be taken
    // for an option of its own.
    std::vector<CString> argv = {CString("zenity"), CString("--file-selection"), "--title=" + request.title};
    if (request.save) {
        argv.emplace_back("--save");
        argv.emplace_back("--confirm-overwrite");
    }
    if (!request.folder.IsEmpty() || !request.fileName.IsEmpty())
        argv.push_back("--filename=" + StartingPath(request.folder, request.fileName));
    for (const FileFilter& filter : request.filters)
        argv.push_back("--file-filter=" + ZenityFilter(filter));
    return argv;
}

std::vector<CString> ZenityFolderArguments(const FolderRequest& request)
{
    std::vector<CString> argv = {CString("zenity"), CString("--file-selection"), CString("--directory"),
                                 "--title=" + request.title};
    if (!request.folder.IsEmpty())
        argv.push_back("--filename=" + StartingPath(request.folder, CString()));
    return argv;
}

std::optional<CString> ReadZenityPath(const CString& output)
{
    const std::string_view line = ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength())));
    // An empty line is no path; RunPathRequest notes it, since zenity had reported success.
    if (line.empty())
        return std::nullopt;
    return CString(std::string(line).c_str());
}

namespace {

bool HasTwoButtons(UINT style)
{
    // The mask drops the icon and default-button bits, so that only the button set is compared.
    // Sets other than these two are shown with a single OK button.
    const UINT buttons = style & MB_TYPEMASK;
    return buttons == MB_OKCANCEL || buttons == MB_YESNO;
}

} // namespace

std::vector<CString> ZenityMessageBoxArguments(const MessageBoxRequest& request)
{
    const UINT icon = request.type & MB_ICONMASK;
    std::vector<CString> argv = {CString("zenity")};
    if (HasTwoButtons(request.type)) {
        const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
        argv.emplace_back("--question");
        argv.emplace_back(yesNo ? "--ok-label=Yes" : "--ok-label=OK");
        argv.emplace_back(yesNo ? "--cancel-label=No" : "--cancel-label=Cancel");
        // The question window already carries the question icon, so only the other three need a
        // name.
        if (icon == MB_ICONINFORMATION)
            argv.emplace_back("--icon-name=dialog-information");
        else if (icon == MB_ICONWARNING)
            argv.emplace_back("--icon-name=dialog-warning");
        else if (icon == MB_ICONERROR)
            argv.emplace_back("--icon-name=dialog-error");
    } else {
        // Here the kind of window supplies the icon. There is no one-button question window, so
        // that icon is put on the information window by name.
        argv.emplace_back(icon == MB_ICONWARNING ? "--warning" : icon == MB_ICONERROR ? "--error" : "--info");
        argv.emplace_back("--ok-label=OK");
        if (icon == MB_ICONQUESTION)
            argv.emplace_back("--icon-name=dialog-question");
    }
    argv.push_back("--title=" + CString(request.caption.c_str()));
    argv.push_back("--text=" + CString(request.text.c_str()));
    // Without this zenity would parse the text as Pango markup, and a message with "<" or "&" in
    // it would not appear as written.
    argv.emplace_back("--no-markup");
    return argv;
}

int ZenityMessageBoxAnswer(int exitCode, UINT style)
{
    // With MB_YESNO, exit code 0 gives IDYES and 1 gives IDNO. A box with one button answers IDOK
    // to both, as closing it is no different from pressing it. Other codes, among them the -1 of a
    // program that did not run, give 0, the value MessageBox uses for failure.
    const bool yesNo = (style & MB_TYPEMASK) == MB_YESNO;
    if (exitCode == 0)
        return HasTwoButtons(style) ? (yesNo ? IDYES : IDOK) : IDOK;
    if (exitCode == 1)
        return HasTwoButtons(style) ? (yesNo ? IDNO : IDCANCEL) : IDOK;
    return 0;
}

int ZenityDialogs::ShowMessageBox(const MessageBoxRequest& request)
{
    const ProcessResult result = RunDialogProgram(ZenityMessageBoxArguments(request));
    if (result.exitCode == -1)
        NoteNotShown("message box", "zenity did not run");
    return ZenityMessageBoxAnswer(result.exitCode, request.type);
}

std::vector<CString> ZenityColourArguments(COLORREF initial)
{
    char colour[32];
    // A COLORREF keeps red in its lowest byte, while the option wants red first: 0x000080FF
    // becomes "#ff8000".
    std::snprintf(colour, sizeof colour, "--color=#%02x%02x%02x", unsigned(initial & 0xFF),
                  unsigned((initial >> 8) & 0xFF), unsigned((initial >> 16) & 0xFF));
    return {CString("zenity"), CString("--color-selection"), CString(colour)};
}

std::optional<COLORREF> ReadZenityColour(const CString& output)
{
    // Reads "rgb(r,g,b)" or "rgba(r,g,b,a)" and refuses everything else, spaces between the parts
    // included. "rgb(255,128,0)" gives 0x000080FF.
    std::string_view line = ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength())));
    size_t expected = 3;
    if (line.starts_with("rgba(")) {
        line.remove_prefix(5);
        expected = 4;
    } else if (line.starts_with("rgb(")) {
        line.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    if (!line.ends_with(')'))
        return std::nullopt;
    line.remove_suffix(1);
    unsigned channels[3] = {};
    for (size_t k = 0; k < expected; ++k) {
        const size_t comma = line.find(',');
        const bool last = k + 1 == expected;
        // Each part but the last must be followed by a comma, and the last must not be. So
        // "rgb(1,2)" fails at its second part and "rgb(1,2,3,4)" at its third.
        if (last != (comma == std::string_view::npos))
            return std::nullopt;
        const std::string_view piece = last ? line : line.substr(0, comma);
        // The fourth part is checked for form and then dropped, since the result has no place for
        // alpha.
        if (k < 3 ? !ReadChannel(piece, channels[k]) : !IsAlpha(piece))
            return std::nullopt;
        if (!last)
            line.remove_prefix(comma + 1);
    }
    return COLORREF(channels[0] | (channels[1] << 8) | (channels[2] << 16));
}

std::optional<COLORREF> ZenityDialogs::ChooseColour(const ColourRequest& request)
{
    const ProcessResult result = RunDialogProgram(ZenityColourArguments(request.initial));
    if (result.exitCode == -1) {
        NoteNotShown("colour", "zenity did not run");
        return std::nullopt;
    }
    // A cancel is the user's choice and is not noted, unlike a program that did not run or an
    // answer that cannot be read.
    if (result.exitCode != 0)
        return std::nullopt; // the user cancelled
    const std::optional<COLORREF> colour = ReadZenityColour(result.output);
    if (!colour)
        NoteNotShown("colour", "zenity's answer is no colour");
    return colour;
}

std::optional<CString> ZenityDialogs::RunPathRequest(const char* request, const std::vector<CString>& argv)
{
    // RunStep has already noted a zenity that did not run, so its empty result is passed on
    // without a second note.
    const std::optional<CString> output = RunStep(request, argv);
    if (!output)
        return std::nullopt;
    const std::optional<CString> path = ReadZenityPath(*output);
    if (!path)
        NoteNotShown(request, "zenity answered no path");
    return path;
}

std::optional<CString> ZenityDialogs::ChooseFile(const FileRequest& request)
{
    const std::optional<CString> path = RunPathRequest("file", ZenityFileArguments(request));
    // Only a name to be saved may lack its extension; a file chosen for opening is returned
    // exactly as picked.
    if (path && request.save)
        return WithDefaultExtension(*path, request.defaultExtension);
    return path;
}

std::optional<CString> ZenityDialogs::ChooseFolder(const FolderRequest& request)
{
    return RunPathRequest("folder", ZenityFolderArguments(request));
}

// The same text is shown as the row and compared with the answer, so both sides must take it from
// this constant.
const char* const kZenityTriggerLimitRow = "Limit how deeply triggers may nest";

std::vector<CString> ZenityTriggerLimitArguments(const TriggerLimitRequest& request)
{
    // The two columns are the tick box and its label, and the last two arguments fill them for the
    // one row. The heading of the box column is left empty.
    return {CString("zenity"),
            CString("--list"),
            CString("--checklist"),
            CString("--title=Trigger Limit"),
            CString("--text=Clear the box for the high limits."),
            CString("--column="),
            CString("--column=Setting"),
            CString("--hide-header"),
            CString(request.ticked ? "TRUE" : "FALSE"),
            CString(kZenityTriggerLimitRow)};
}

namespace {

// A one-row check list's answer on OK: the row when it is ticked, an empty line when it
// is clear; nothing for any other text.
std::optional<bool> ReadOneRow(const CString& output, std::string_view row)
{
    const std::string_view line = ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength())));
    // This line is read only after exit code 0, so an empty one means OK with the box clear and
    // not a cancel.
    if (line.empty())
        return false;
    if (line == row)
        return true;
    return std::nullopt;
}

} // namespace

std::optional<bool> ReadZenityTriggerLimit(const CString& output) { return ReadOneRow(output, kZenityTriggerLimitRow); }

// Keeps three outcomes apart: true for OK with the row ticked, false for OK with it clear, and
// nothing for a cancel, a zenity that did not run or an unknown answer. Callers must not treat
// nothing as false. The row must be the label that argv shows.
std::optional<bool> ZenityDialogs::RunOneRow(const char* request, const std::vector<CString>& argv, const char* row)
{
    const ProcessResult result = RunDialogProgram(argv);
    if (result.exitCode == -1) {
        NoteNotShown(request, "zenity did not run");
        return std::nullopt;
    }
    if (result.exitCode != 0)
        return std::nullopt; // the user cancelled
    const std::optional<bool> ticked = ReadOneRow(result.output, row);
    if (!ticked)
        NoteNotShown(request, "zenity's answer is not the box's row");
    return ticked;
}

std::optional<bool> ZenityDialogs::AskTriggerLimit(const TriggerLimitRequest& request)
{
    return RunOneRow("trigger limit", ZenityTriggerLimitArguments(request), kZenityTriggerLimitRow);
}

const char* const kZenityDllWarningRow = "Do not show this notice again";

std::vector<CString> ZenityDllWarningArguments(const DllWarningRequest& request)
{
    // The link goes below the text after a blank line, and without a link nothing is added. The
    // box starts clear each time, so the notice is silenced only by a deliberate tick.
    CString text = request.text;
    if (!request.link.IsEmpty())
        text += "\n\n" + request.link;
    return {CString("zenity"),
            CString("--list"),
            CString("--checklist"),
            CString("--title=Library Needed"),
            "--text=" + text,
            CString("--column="),
            CString("--column=Setting"),
            CString("--hide-header"),
            CString("FALSE"),
            CString(kZenityDllWarningRow)};
}

std::optional<bool> ReadZenityDllWarning(const CString& output) { return ReadOneRow(output, kZenityDllWarningRow); }

std::optional<bool> ZenityDialogs::AskDllWarning(const DllWarningRequest& request)
{
    return RunOneRow("driver notice", ZenityDllWarningArguments(request), kZenityDllWarningRow);
}

// Only the offered text is converted to UTF-8 here; title and prompt are passed as they come, so a
// caller must hand them over in UTF-8 already, as AskGoToLine does.
std::vector<CString> ZenityEntryArguments(const char* title, const char* prompt, const CString& offered)
{
    return {CString("zenity"), CString("--entry"), CString("--title=") + title, CString("--text=") + prompt,
            CString(("--entry-text=" + CStringToUtf8(offered)).c_str())};
}

CString ReadZenityEntry(const CString& output)
{
    // An empty entry is a valid answer and comes back as an empty string; a cancel never gets
    // here, since RunStep returns nothing for it.
    return Utf8ToCString(ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength()))));
}

std::vector<CString> ZenityOptionArguments(const char* title, const std::vector<ZenityOption>& options)
{
    std::vector<CString> argv = {CString("zenity"),   CString("--list"),         CString("--checklist"),
                                 CString("--title=") + title, CString("--text=Options"), CString("--column="),
                                 CString("--column=Option"),  CString("--hide-header")};
    // Each option adds two arguments, the state of its box and its name, which fill the two
    // columns of one row. The names come back as the answer, so they must differ from each other
    // and contain no "|".
    for (const ZenityOption& option : options) {
        argv.emplace_back(option.ticked ? "TRUE" : "FALSE");
        argv.emplace_back(option.name);
    }
    return argv;
}

std::optional<std::vector<bool>> ReadZenityOptions(const CString& output, const std::vector<ZenityOption>& options)
{
    // Zenity lists the ticked rows with "|" between them. For the options "Match case", "Match
    // whole word only" and "Search up", the answer "Match case|Search up" gives {true, false,
    // true}, and an empty line leaves all of them false.
    std::string_view line = ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength())));
    std::vector<bool> ticked(options.size(), false);
    while (!line.empty()) {
        const size_t bar = line.find('|');
        const std::string_view row = line.substr(0, bar);
        size_t k = 0;
        while (k < options.size() && row != options[k].name)
            ++k;
        // A name that is not on the list voids the whole answer, rather than returning the ticks
        // found so far.
        if (k == options.size())
            return std::nullopt;
        ticked[k] = true;
        line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
    }
    return ticked;
}

std::optional<int> ReadZenityLineNumber(const CString& output, int lineCount)
{
    const std::string_view line = ZenityLastLine(std::string_view(output.GetString(), size_t(output.GetLength())));
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    if (line.empty() || line.size() > 9)
        return std::nullopt;
    int number = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    // Lines count from 1, so 0 is refused, as is 11 in a text of 10 lines.
    if (number < 1 || number > lineCount)
        return std::nullopt;
    return number;
}

// Nothing is returned both for a cancel and for a zenity that did not run, but only the second is
// noted. An empty output after OK is still a value, which the caller has to interpret.
std::optional<CString> ZenityDialogs::RunStep(const char* request, const std::vector<CString>& argv)
{
    const ProcessResult result = RunDialogProgram(argv);
    if (result.exitCode == -1) {
        NoteNotShown(request, "zenity did not run");
        return std::nullopt;
    }
    if (result.exitCode != 0)
        return std::nullopt; // the user cancelled
    return result.output;
}

// On success the result has one entry for each option, in the order given, so callers can pick the
// answers out by position.
std::optional<std::vector<bool>> ZenityDialogs::AskOptions(const char* request, const char* title,
                                                           const std::vector<ZenityOption>& options)
{
    const std::optional<CString> chosen = RunStep(request, ZenityOptionArguments(title, options));
    if (!chosen)
        return std::nullopt;
    std::optional<std::vector<bool>> ticked = ReadZenityOptions(*chosen, options);
    if (!ticked)
        NoteNotShown(request, "zenity's answer is not the list's rows");
    return ticked;
}

std::optional<std::vector<CString>> ZenityDialogs::RunFormRows(const char* request, const std::vector<CString>& argv,
                                                               size_t count)
{
    const std::optional<CString> output = RunStep(request, argv);
    if (!output)
        return std::nullopt;
    // The count must be the RowCount of the form whose arguments were shown, because the answers
    // are matched to its rows.
    std::optional<std::vector<CString>> answers = ReadZenityFormAnswers(*output, count);
    if (!answers)
        NoteNotShown(request, "zenity's answer is not the form's rows");
    return answers;
}

// Shows the form again and again until the model accepts or the user cancels. Each round applies
// the answers to the model as events, and OK is pressed only after a round that left nothing new
// to show.
bool ZenityDialogs::RunForm(const FormRequest& request)
{
    if (!request.model)
        return false;
    FormModel& model = *request.model;
    std::vector<CString> reasons;
    for (;;) {
        // Built afresh each round, because the changes applied in the last one may have altered
        // the rows. The answers must be read by the same form that produced the arguments.
        const ZenityForm form(model);
        const std::optional<std::vector<CString>> answers =
            RunFormRows("form", form.Arguments(request.title, reasons), form.RowCount());
        // Changes applied in earlier rounds are already in the model and are not undone here.
        if (!answers)
            return false;
        // The old reasons were shown in the window just closed; kept, they would appear again and
        // force another round below even after the user had put things right.
        reasons.clear();
        const ZenityForm::Changes changes = form.ChangesOf(*answers);
        // A refused event does not stop the ones after it, so a single round can gather several
        // reasons.
        for (const FormEvent& event : changes.events)
            if (const CString refused = model.Apply(event); !refused.IsEmpty())
                reasons.push_back(refused);
        // One of the changes may itself have accepted the dialog, in which case no OK must follow.
        if (model.IsAccepted())
            return true;
        // a refused change, a new page, a chooser's answer or controls the changes
        // enabled are shown before OK is pressed
        if (!reasons.empty() || changes.askAgain || !form.HasRowsOf(ZenityForm(model)))
            continue;
        // Without an OK button there is nothing to press on the user's behalf, so the choice is
        // asked for instead.
        if (!form.HasOk() && form.HasPress()) {
            reasons.push_back("Choose the button to press under Press.");
            continue;
        }
        const CString refused = model.Apply(FormEvent{FormEvent::Kind::Click, IDOK, CString(), false});
        if (model.IsAccepted())
            return true;
        // A model that neither accepts nor gives a reason still gets a message, so that the window
        // does not return without explanation.
        reasons.push_back(refused.IsEmpty() ? CString("The dialog was not accepted.") : refused);
    }
}

std::optional<FindRequest> ZenityDialogs::AskFind(const FindRequest& request)
{
    // The text and the options take two windows, as the entry window has no tick boxes. A cancel
    // in the second drops the text typed in the first.
    const std::optional<CString> text = RunStep("find", ZenityEntryArguments("Find", "Find what:", request.text));
    if (!text)
        return std::nullopt;
    const std::optional<std::vector<bool>> ticked =
        AskOptions("find", "Find",
                   {{"Match case", request.matchCase},
                    {"Match whole word only", request.wholeWord},
                    {"Search up", request.backwards}});
    if (!ticked)
        return std::nullopt;
    // The indexes follow the order of the options listed above; a change there must be made here
    // too.
    return FindRequest{ReadZenityEntry(*text), (*ticked)[0], (*ticked)[1], (*ticked)[2]};
}

std::optional<ReplaceRequest> ZenityDialogs::AskReplace(const ReplaceRequest& request)
{
    const std::optional<CString> text =
        RunStep("replace", ZenityEntryArguments("Replace", "Find what:", request.text));
    if (!text)
        return std::nullopt;
    // The search text from the first window is only converted at the end, once all three windows
    // have been answered with OK.
    const std::optional<CString> with =
        RunStep("replace", ZenityEntryArguments("Replace", "Replace with:", request.replaceWith));
    if (!with)
        return std::nullopt;
    const std::optional<std::vector<bool>> ticked =
        AskOptions("replace", "Replace",
                   {{"Match case", request.matchCase},
                    {"Match whole word only", request.wholeWord},
                    {"Replace all", request.all}});
    if (!ticked)
        return std::nullopt;
    // The three ticks stand in the order of the list above: case, whole word, all.
    return ReplaceRequest{ReadZenityEntry(*text), ReadZenityEntry(*with), (*ticked)[0], (*ticked)[1], (*ticked)[2]};
}

std::optional<int> ZenityDialogs::AskGoToLine(const GoToLineRequest& request)
{
    const std::string prompt = "Line number (1 - " + std::to_string(request.lineCount) + "):";
    std::string why;
    // Asks until the answer is a line of the text or the user cancels; each new window offers the
    // line from the request again, not the text that was refused.
    for (;;) {
        const std::optional<CString> answer =
            RunStep("go to line", ZenityEntryArguments("Go To Line", (why + prompt).c_str(),
                                                       CString(std::to_string(request.line).c_str())));
        if (!answer)
            return std::nullopt;
        if (const std::optional<int> line = ReadZenityLineNumber(*answer, request.lineCount))
            return line;
        // Put in front of the next prompt. The entry is turned back into UTF-8 because the prompt
        // is passed to zenity unconverted.
        why = "\"" + CStringToUtf8(ReadZenityEntry(*answer)) + "\" is no line of the text.\n";
    }
}

void InstallZenityDialogs()
{
    // Held by a pointer that is never deleted, so no destructor at exit takes the handler away
    // from code still using it.
    static ZenityDialogs* zenity = new ZenityDialogs; // used until exit
    // SetDialogHandler hands back the handler it replaces, so the earlier one can only be
    // discovered by replacing it and is then put back. A second call finds this same object and
    // leaves it installed.
    if (DialogHandler* installed = SetDialogHandler(zenity))
        SetDialogHandler(installed); // a handler installed before start-up stays
}
