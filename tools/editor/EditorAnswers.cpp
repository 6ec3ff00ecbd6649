/*
 * Parses the text of an answers file into DialogAnswer records and gives the words for their
 * kinds, buttons and commands. ParseEditorAnswers splits a line into its kind word and a trimmed
 * value, finds the kind in kKinds and passes the value to the reader for that kind, which fills in
 * the fields it uses. The Take functions cut a piece off the front of the value, so a reader can
 * take one piece after another. Bad input goes through Fail, whose exception ends the whole parse,
 * so the caller gets no partial list.
 */
#include "tools/editor/EditorAnswers.h"

#include "catalogue/types/CInOutSymbol.h"
#include "platform/win/MessageBox.h"

#include <array>
#include <charconv>

namespace {

// Ties a kind to its word; the parser searches by word and DialogKindName by kind.
struct KindRow {
    const char* name;
    DialogAnswer::Kind kind;
};
// The array size has to equal the number of rows: a spare row would hold a null name, which the
// parser would compare with the line's word.
constexpr std::array<KindRow, 17> kKinds{{
    {"message", DialogAnswer::Kind::Message},
    {"file", DialogAnswer::Kind::File},
    {"folder", DialogAnswer::Kind::Folder},
    {"colour", DialogAnswer::Kind::Colour},
    {"trigger-limit", DialogAnswer::Kind::TriggerLimit},
    {"connector", DialogAnswer::Kind::Connector},
    {"find", DialogAnswer::Kind::Find},
    {"replace", DialogAnswer::Kind::Replace},
    {"goto", DialogAnswer::Kind::GoTo},
    {"dll", DialogAnswer::Kind::Dll},
    {"dialog", DialogAnswer::Kind::Dialog},
    {"tab", DialogAnswer::Kind::Tab},
    {"set", DialogAnswer::Kind::Set},
    {"check", DialogAnswer::Kind::Check},
    {"click", DialogAnswer::Kind::Click},
    {"cancel", DialogAnswer::Kind::Cancel},
    {"progress", DialogAnswer::Kind::Progress},
}};

// The connector popup's editing commands, in the order of ConnectorChoice's.
constexpr std::array<const char*, 5> kConnectorCommands{"add", "delete", "rename", "up", "down"};
// Bounds both the numbers accepted (0 to 51) and the search through the type names.
constexpr int kConnectorTypeCount = 52;

struct ButtonRow {
    const char* name;
    int button;
};
constexpr std::array<ButtonRow, 7> kButtons{{
    {"ok", IDOK},
    {"cancel", IDCANCEL},
    {"abort", IDABORT},
    {"retry", IDRETRY},
    {"ignore", IDIGNORE},
    {"yes", IDYES},
    {"no", IDNO},
}};

// Returns a view into the same text, without copying. A carriage return is dropped at the end
// only, which lets files with CRLF line ends parse like the others.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Being noreturn, it lets the readers carry on after a failed check without an else or a return.
[[noreturn]] void Fail(int line, const std::string& why)
{
    throw HostError("answers line " + std::to_string(line) + ": " + why);
}

void ReadMessage(std::string_view value, DialogAnswer& answer)
{
    // "cancel" is an ordinary button here and gives IDCANCEL; the answer's cancel flag stays
    // false.
    for (const ButtonRow& b : kButtons)
        if (value == b.name) {
            answer.button = b.button;
            return;
        }
    Fail(answer.line, "unknown message answer \"" + std::string(value) +
                          "\" (yes, no, ok, cancel, abort, retry or ignore)");
}

void ReadPath(std::string_view value, DialogAnswer& answer)
{
    // Quotes come off only as an outer pair. A lone quote character is too short for that and
    // fails in the next branch.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    else if (value.find('"') != std::string_view::npos)
        Fail(answer.line, "a quote inside the path; quote the whole path");
    // The caller has already refused a missing value, so this catches a quoted path with nothing
    // between the quotes.
    if (value.empty())
        Fail(answer.line, "the path is empty");
    answer.path = std::string(value);
}

void ReadColour(std::string_view value, DialogAnswer& answer)
{
    uint32_t rgb = 0;
    // The length is tested before the fixed offsets are used. A wrong shape is turned into a
    // failed conversion, so one check covers both cases.
    const bool hex = value.size() == 7 && value.front() == '#';
    const auto [end, error] = hex ? std::from_chars(value.data() + 1, value.data() + 7, rgb, 16)
                                  : std::from_chars_result{value.data(), std::errc::invalid_argument};
    // The end pointer matters too: "#12G456" converts without an error but stops at the G.
    // "#FF8000" gives 0xFF8000.
    if (!hex || error != std::errc() || end != value.data() + 7)
        Fail(answer.line, "the colour \"" + std::string(value) + "\" is not #RRGGBB");
    answer.colour = rgb;
}

void ReadBox(std::string_view value, DialogAnswer& answer)
{
    if (value != "ticked" && value != "cleared")
        Fail(answer.line, "unknown trigger-limit answer \"" + std::string(value) + "\" (ticked, cleared or cancel)");
    answer.ticked = value == "ticked";
}

void ReadConnector(std::string_view value, DialogAnswer& answer)
{
    // Commands are tried first, then a number, then a type name. The index is raised by one
    // because 0 means that a type was chosen, so "delete" at index 1 becomes 2.
    for (size_t c = 0; c < kConnectorCommands.size(); ++c)
        if (value == kConnectorCommands[c]) {
            answer.connectorCommand = int(c) + 1;
            return;
        }
    int number = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Text such as "12a" stops short of the end, and 52 is out of range; both fall through to the
    // names rather than fail here.
    if (error == std::errc() && end == value.data() + value.size() && number >= 0 && number < kConnectorTypeCount) {
        answer.connectorType = number;
        return;
    }
    for (int type = 0; type < kConnectorTypeCount; ++type) {
        const CString name = GetConnectorTypeName(type);
        // A type with an empty name is skipped and can be chosen by number only. If two types
        // shared a name, the lower number would win.
        if (!name.IsEmpty() && value == name.GetString()) {
            answer.connectorType = type;
            return;
        }
    }
    Fail(answer.line, "unknown connector answer \"" + std::string(value) +
                          "\" (a connector type, add, delete, rename, up, down or cancel)");
}

// A quoted text at the start of value, taken off it.
std::string TakeQuoted(std::string_view& value, int line)
{
    // The text ends at the next quote and there is no escape, so it cannot contain one. From "a b"
    // in quotes followed by case, it returns a b with its inner spaces and leaves case in value.
    const size_t close = value.size() > 1 && value.front() == '"' ? value.find('"', 1) : std::string_view::npos;
    if (close == std::string_view::npos)
        Fail(line, "the text is not a quoted text \"...\"");
    const std::string text(value.substr(1, close - 1));
    value = Trim(value.substr(close + 1));
    return text;
}

// find and replace: the texts, then the options in any order.
void ReadSearch(std::string_view value, DialogAnswer& answer)
{
    const bool replace = answer.kind == DialogAnswer::Kind::Replace;
    // The texts must be taken in the order written, since each call moves value past what it read.
    // Only the text to find has to be non-empty; the replacement may be empty.
    answer.text = TakeQuoted(value, answer.line);
    if (answer.text.empty())
        Fail(answer.line, "the text to find is empty");
    if (replace)
        answer.replaceWith = TakeQuoted(value, answer.line);
    while (!value.empty()) {
        // value is trimmed and not empty, so the space is never at position 0 and each pass
        // removes at least one character.
        const size_t space = value.find_first_of(" \t");
        const std::string_view option = value.substr(0, space);
        value = space == std::string_view::npos ? std::string_view() : Trim(value.substr(space));
        // "back" is known to find only and "all" to replace only; for the other kind the pointer
        // stays null and the option is refused. Repeating an option changes nothing.
        bool* flag = option == "case"                ? &answer.matchCase
                     : option == "word"              ? &answer.wholeWord
                     : option == "back" && !replace  ? &answer.backwards
                     : option == "all" && replace    ? &answer.all
                                                     : nullptr;
        if (!flag)
            Fail(answer.line, "unknown option \"" + std::string(option) + "\" (" +
                                  (replace ? "case, word or all" : "case, word or back") + ")");
        *flag = true;
    }
}

void ReadLine(std::string_view value, DialogAnswer& answer)
{
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), answer.goToLine);
    // The number must fill the whole value, so "12x" fails. The conversion accepts a minus sign,
    // and the last test turns away 0 and negative lines.
    if (error != std::errc() || end != value.data() + value.size() || answer.goToLine < 1)
        Fail(answer.line, "the line \"" + std::string(value) + "\" is not a number from 1");
}

void ReadDll(std::string_view value, DialogAnswer& answer)
{
    // The value is compared whole, so ticked ends up true for "ok hide" and false for a plain
    // "ok".
    if (value == "ok" || value == "ok hide") {
        answer.ticked = value == "ok hide";
        return;
    }
    if (value == "link") {
        answer.followLink = true;
        return;
    }
    Fail(answer.line, "unknown dll answer \"" + std::string(value) + "\" (ok, ok hide, link or cancel)");
}

// A control or dialog id at the start of value, taken off it.
int TakeId(std::string_view& value, int line)
{
    const size_t space = value.find_first_of(" \t");
    const std::string_view word = value.substr(0, space);
    int id = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
    // An empty value gives an empty word, which does not convert, so a missing id is reported here
    // as well.
    if (error != std::errc() || end != word.data() + word.size() || id < 0)
        Fail(line, "the id \"" + std::string(word) + "\" is not a number from 0");
    value = space == std::string_view::npos ? std::string_view() : Trim(value.substr(space));
    return id;
}

void NothingAfter(std::string_view value, int line)
{
    if (!value.empty())
        Fail(line, "unexpected \"" + std::string(value) + "\" after the answer");
}

// dialog, tab, set, check, click and progress: the forms' changes.
void ReadFormEvent(std::string_view value, DialogAnswer& answer)
{
    using Kind = DialogAnswer::Kind;
    // "cancel 40" gives step 40. A value shorter than six characters is compared as it is and
    // fails, and "cancel" alone leaves TakeId nothing to read.
    if (answer.kind == Kind::Progress) {
        if (value.substr(0, 6) != "cancel")
            Fail(answer.line, "the progress answer is \"cancel STEP\"");
        value = Trim(value.substr(6));
        answer.step = TakeId(value, answer.line);
        NothingAfter(value, answer.line);
        return;
    }
    // The word stands for IDOK in a click only; otherwise a control is given by number.
    if (answer.kind == Kind::Click && value == "ok") {
        answer.control = IDOK;
        return;
    }
    // Dialog, tab and a click by number need only the id. A set goes on with a quoted text: set
    // 1001 "abc" stores control 1001 and text abc.
    answer.control = TakeId(value, answer.line);
    if (answer.kind == Kind::Set) {
        answer.text = TakeQuoted(value, answer.line);
    } else if (answer.kind == Kind::Check) {
        if (value != "on" && value != "off")
            Fail(answer.line, "the box's state \"" + std::string(value) + "\" is not on or off");
        answer.on = value == "on";
        // The whole remainder was matched as on or off, so it is emptied to pass the shared check
        // below.
        value = {};
    }
    NothingAfter(value, answer.line);
}

} // namespace

bool IsFormEventKind(DialogAnswer::Kind kind)
{
    using Kind = DialogAnswer::Kind;
    // Dialog is left out because it names the form rather than changing it, and Progress because
    // it answers the progress window.
    return kind == Kind::Tab || kind == Kind::Set || kind == Kind::Check || kind == Kind::Click || kind == Kind::Cancel;
}

const char* ConnectorCommandName(int command)
{
    // Commands count from 1, so 2 gives "delete" at index 1. 0, which stands for a chosen type,
    // gives "?".
    return command >= 1 && command <= int(kConnectorCommands.size()) ? kConnectorCommands[size_t(command - 1)] : "?";
}

const char* DialogKindName(DialogAnswer::Kind kind)
{
    for (const KindRow& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "?";
}

const char* MessageAnswerName(int button)
{
    for (const ButtonRow& b : kButtons)
        if (b.button == button)
            return b.name;
    return "?";
}

std::vector<DialogAnswer> ParseEditorAnswers(std::string_view text)
{
    std::vector<DialogAnswer> answers;
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so the number in an error is the line's place
        // in the file.
        ++number;
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line without a newline uses up the rest of the text; a newline at the very end
        // adds no extra line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        // A NUL would cut a path or text short wherever it is later read as a C string. Comment
        // lines are skipped before this test.
        if (line.find('\0') != std::string_view::npos)
            Fail(number, "a NUL byte in the line");
        const size_t space = line.find_first_of(" \t");
        const std::string_view kind = line.substr(0, space);
        const std::string_view value = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        DialogAnswer answer;
        answer.line = number;
        const KindRow* row = nullptr;
        for (const KindRow& k : kKinds)
            if (kind == k.name)
                row = &k;
        if (!row)
            Fail(number, "unknown dialog kind \"" + std::string(kind) +
                             "\" (message, file, folder, colour, trigger-limit, connector, find, replace, goto, dll, dialog, "
                             "tab, set, check, click, cancel or progress)");
        answer.kind = row->kind;
        // Handled before the test for a missing value, since this kind has none. The kind alone
        // carries the meaning here, and the cancel flag stays false.
        if (answer.kind == DialogAnswer::Kind::Cancel) {
            NothingAfter(value, number);
            answers.push_back(std::move(answer));
            continue;
        }
        if (value.empty())
            Fail(number, "the " + std::string(kind) + " answer is missing");
        // The order of these tests matters. Message comes before the shared "cancel" test because
        // there it names a button, and the form kinds come before it because ReadFormEvent reads
        // their values itself. The >= relies on Dialog and the kinds after it standing last in the
        // enum, so a kind added behind Dialog would go to ReadFormEvent. What is left for the
        // final branch is file and folder.
        if (answer.kind == DialogAnswer::Kind::Message)
            ReadMessage(value, answer);
        else if (answer.kind >= DialogAnswer::Kind::Dialog)
            ReadFormEvent(value, answer);
        else if (value == "cancel")
            answer.cancel = true;
        else if (answer.kind == DialogAnswer::Kind::Colour)
            ReadColour(value, answer);
        else if (answer.kind == DialogAnswer::Kind::TriggerLimit)
            ReadBox(value, answer);
        else if (answer.kind == DialogAnswer::Kind::Connector)
            ReadConnector(value, answer);
        else if (answer.kind == DialogAnswer::Kind::Find || answer.kind == DialogAnswer::Kind::Replace)
            ReadSearch(value, answer);
        else if (answer.kind == DialogAnswer::Kind::GoTo)
            ReadLine(value, answer);
        else if (answer.kind == DialogAnswer::Kind::Dll)
            ReadDll(value, answer);
        else
            ReadPath(value, answer);
        answers.push_back(std::move(answer));
    }
    return answers;
}
