/*
 * Answers dialogs, message boxes and popup menus from two queues, so a run needs nobody at the
 * screen. Most dialog requests take the front answer through Take, which checks its kind, then log
 * the outcome and turn the answer into the caller's result; menus draw on their own queue. Forms
 * and driver notices use up several answers in a row. One mutex guards both queues and the stored
 * fault, and it is released wherever code outside this class may ask another dialog. Answers must
 * stand in the order the requests come, since only the front one is looked at.
 */
#include "tools/editor/ScriptedAnswers.h"

#include "catalogue/types/CInOutSymbol.h"
#include "platform/win/MessageBox.h"
#include "tools/editor/EditorLog.h"

#include <array>
#include <cstdio>

namespace {

// The buttons of each box style, by MB_TYPEMASK value.
constexpr std::array<std::array<int, 3>, 6> kBoxButtons{{
    {IDOK, 0, 0},
    {IDOK, IDCANCEL, 0},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO, 0},
    {IDRETRY, IDCANCEL, 0},
}};

// Tells whether a box of this style has the button, so that an answer cannot return a value the
// caller's box could not give.
bool BoxHasButton(UINT type, int button)
{
    const UINT set = type & MB_TYPEMASK;
    // The masked style can go up to 15 while the table has 6 rows; a style beyond them counts as
    // having no buttons.
    if (set >= kBoxButtons.size())
        return false;
    // Zeros pad the shorter rows, so they are skipped: a button value of 0 must not match the
    // padding.
    for (const int b : kBoxButtons[set])
        if (b != 0 && b == button)
            return true;
    return false;
}

// Writes a colour with red in the high byte, so 0xFF8000 becomes #FF8000. The mask drops anything
// above 24 bits, which keeps the text at seven characters and the terminator within the buffer.
std::string Hex(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

// Every item of the menu and its submenus, as the log shows them.
void DescribeItems(const CMenu& menu, std::string& out)
{
    // Each piece starts with its own space, so callers can append the result straight after a word
    // or a colon. Submenus are written in brackets by recursion.
    for (const CMenu::Item& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            out += " |";
            continue;
        }
        out += " ";
        out += item.flags & MF_POPUP ? "submenu" : std::to_string(item.id);
        out += " " + EditorLog::Quote(item.text);
        if (item.flags & (MF_GRAYED | MF_DISABLED))
            out += " grayed";
        if (item.flags & MF_CHECKED)
            out += " checked";
        // A popup item without a submenu attached is listed by its title alone, with no brackets.
        if ((item.flags & MF_POPUP) && item.submenu) {
            out += " [";
            DescribeItems(*item.submenu, out);
            out += " ]";
        }
    }
}

// The id of the first enabled command item of that text, 0 for none.
UINT FindByText(const CMenu& menu, const std::string& text)
{
    for (const CMenu::Item& item : menu.Items()) {
        // Submenus are searched in place, depth first, so an item inside an earlier submenu wins
        // over a later one of the same text. The title of such a submenu is not itself compared.
        if ((item.flags & MF_POPUP) && item.submenu) {
            if (const UINT id = FindByText(*item.submenu, text))
                return id;
        } else if (!(item.flags & MF_SEPARATOR) && item.text == text && menu.IsChoosable(item.id)) {
            return item.id;
        }
    }
    return 0;
}

} // namespace

// The list is copied into a deque because answers are used up from the front. The log is held by
// reference and must outlive this object.
ScriptedAnswers::ScriptedAnswers(std::vector<DialogAnswer> answers, EditorLog& log)
    : m_answers(answers.begin(), answers.end()), m_log(log)
{
}

void ScriptedAnswers::Install()
{
    // All three handlers refer to this object by its address, so it has to stay where it is until
    // the destructor has taken them out again.
    SetDialogHandler(this);
    SetMessageBoxHandler([this](const MessageBoxRequest& request) { return MessageBox(request); });
    SetPopupMenuChooser([this](const CMenu& menu, POINT) { return ChooseMenuItem(menu); });
    m_installed = true;
}

ScriptedAnswers::~ScriptedAnswers()
{
    // An object that was not installed leaves the handlers alone, as they may belong to something
    // else.
    if (!m_installed)
        return;
    SetPopupMenuChooser({});
    SetMessageBoxHandler({});
    SetDialogHandler(nullptr);
}

void ScriptedAnswers::QueueMenuChoice(const ScriptMenuChoice& choice, int line)
{
    // The script line is kept with the choice so that a later fault or leftover report can name
    // it.
    std::lock_guard lock(m_mutex);
    m_menus.push_back({choice, line});
}

std::optional<std::string> ScriptedAnswers::TakeFault()
{
    std::lock_guard lock(m_mutex);
    std::optional<std::string> fault;
    // Swapping with an empty optional both reads and clears the fault, which lets Fault record the
    // next one.
    fault.swap(m_fault);
    return fault;
}

std::optional<std::string> ScriptedAnswers::LeftOver() const
{
    std::lock_guard lock(m_mutex);
    // Dialog answers are reported before menu choices, and only the front one of a queue is named.
    if (!m_answers.empty())
        return "answers line " + std::to_string(m_answers.front().line) + ": the " +
               DialogKindName(m_answers.front().kind) + " answer was left over: no dialog came for it";
    if (!m_menus.empty())
        return "line " + std::to_string(m_menus.front().line) + ": the menu answer was left over: no menu came for it";
    return std::nullopt;
}

// Keeps the first fault until TakeFault collects it, since later ones are often only its
// consequences. It takes no lock itself: the caller must already hold m_mutex, which cannot be
// locked twice by one thread.
void ScriptedAnswers::Fault(const std::string& why)
{
    if (!m_fault)
        m_fault = why;
}

// The caller must hold m_mutex. The text in what only serves the fault message, to show which
// request came.
std::optional<DialogAnswer> ScriptedAnswers::Take(DialogAnswer::Kind kind, const std::string& what)
{
    if (m_answers.empty()) {
        Fault(std::string("a ") + DialogKindName(kind) + " dialog came without an answer: " + what);
        return std::nullopt;
    }
    // An answer of another kind stays in the queue, so it can still serve a later request of its
    // own kind.
    if (m_answers.front().kind != kind) {
        Fault("answers line " + std::to_string(m_answers.front().line) + ": a " + DialogKindName(kind) +
              " dialog came where a " + DialogKindName(m_answers.front().kind) + " answer was next: " + what);
        return std::nullopt;
    }
    DialogAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ScriptedAnswers::MessageBox(const MessageBoxRequest& request)
{
    std::lock_guard lock(m_mutex);
    const std::string text = EditorLog::Quote(request.text);
    // The default button stands unless a fitting answer replaces it. An answer naming a button the
    // box lacks is used up, noted as a fault, and the default is returned.
    int button = DefaultMessageBoxAnswer(request.type);
    std::optional<DialogAnswer> answer = Take(DialogAnswer::Kind::Message, text);
    if (answer && !BoxHasButton(request.type, answer->button))
        Fault("answers line " + std::to_string(answer->line) + ": the box " + text + " has no button \"" +
              MessageAnswerName(answer->button) + "\"");
    else if (answer)
        button = answer->button;
    m_log.Line("dialog message " + text + " -> " + MessageAnswerName(button) + (answer ? "" : " (unanswered)"));
    return button;
}

// Shared by the file and folder choosers, which differ only in the kind of answer they take. An
// empty result means cancel, whether the answer said so or none fitted; the log tells the two
// apart.
std::optional<CString> ScriptedAnswers::PathAnswer(DialogAnswer::Kind kind, const CString& title)
{
    std::lock_guard lock(m_mutex);
    const std::string quoted = EditorLog::Quote(title.GetString());
    const std::optional<DialogAnswer> answer = Take(kind, quoted);
    const std::string prefix = std::string("dialog ") + DialogKindName(kind) + " " + quoted + " -> ";
    if (!answer || answer->cancel) {
        m_log.Line(prefix + (answer ? "cancel" : "cancel (unanswered)"));
        return std::nullopt;
    }
    m_log.Line(prefix + EditorLog::Quote(answer->path));
    return CString(answer->path.c_str());
}

std::optional<CString> ScriptedAnswers::ChooseFile(const FileRequest& request)
{
    return PathAnswer(DialogAnswer::Kind::File, request.title);
}

std::optional<CString> ScriptedAnswers::ChooseFolder(const FolderRequest& request)
{
    return PathAnswer(DialogAnswer::Kind::Folder, request.title);
}

std::optional<COLORREF> ScriptedAnswers::ChooseColour(const ColourRequest& request)
{
    std::lock_guard lock(m_mutex);
    // COLORREF keeps red in the low byte, while answers and the log have it in the high byte, so
    // the outer bytes are swapped. An initial 0x0080FF, red FF and green 80, becomes 0xFF8000.
    const uint32_t initial = ((request.initial & 0xFF) << 16) | (request.initial & 0xFF00) | ((request.initial >> 16) & 0xFF);
    const std::optional<DialogAnswer> answer = Take(DialogAnswer::Kind::Colour, Hex(initial));
    const std::string prefix = "dialog colour " + Hex(initial) + " -> ";
    if (!answer || answer->cancel) {
        m_log.Line(prefix + (answer ? "cancel" : "cancel (unanswered)"));
        return std::nullopt;
    }
    m_log.Line(prefix + Hex(answer->colour));
    const uint32_t rgb = answer->colour;
    // The same swap the other way: an answer of 0xFF8000 is returned as 0x0080FF.
    return COLORREF(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Common part of find, replace and go to line. It logs what was offered and what was chosen and
// returns the whole answer, from which each caller builds its own result. The offered text must
// come ready for the log, as it is not quoted here.
std::optional<DialogAnswer> ScriptedAnswers::TextAnswer(DialogAnswer::Kind kind, const std::string& offered)
{
    std::lock_guard lock(m_mutex);
    std::optional<DialogAnswer> answer = Take(kind, offered);
    const std::string prefix = std::string("dialog ") + DialogKindName(kind) + " " + offered + " -> ";
    if (!answer || answer->cancel) {
        m_log.Line(prefix + (answer ? "cancel" : "cancel (unanswered)"));
        return std::nullopt;
    }
    std::string chosen = kind == DialogAnswer::Kind::GoTo ? std::to_string(answer->goToLine)
                                                          : EditorLog::Quote(answer->text);
    if (kind == DialogAnswer::Kind::Replace)
        chosen += " " + EditorLog::Quote(answer->replaceWith);
    // Only options that are on are logged, in this fixed order: an answer with matchCase and
    // backwards set adds " case back".
    for (const auto& [on, name] : {std::pair{answer->matchCase, "case"}, std::pair{answer->wholeWord, "word"},
                                   std::pair{answer->backwards, "back"}, std::pair{answer->all, "all"}})
        if (on)
            chosen += std::string(" ") + name;
    m_log.Line(prefix + chosen);
    return answer;
}

std::optional<FindRequest> ScriptedAnswers::AskFind(const FindRequest& request)
{
    const std::optional<DialogAnswer> answer =
        TextAnswer(DialogAnswer::Kind::Find, EditorLog::Quote(request.text.GetString()));
    if (!answer)
        return std::nullopt;
    // The result is built from the answer alone; the text and options of the request are not
    // carried over.
    return FindRequest{CString(answer->text.c_str()), answer->matchCase, answer->wholeWord, answer->backwards};
}

std::optional<ReplaceRequest> ScriptedAnswers::AskReplace(const ReplaceRequest& request)
{
    const std::optional<DialogAnswer> answer =
        TextAnswer(DialogAnswer::Kind::Replace, EditorLog::Quote(request.text.GetString()));
    if (!answer)
        return std::nullopt;
    return ReplaceRequest{CString(answer->text.c_str()), CString(answer->replaceWith.c_str()), answer->matchCase,
                          answer->wholeWord, answer->all};
}

std::optional<int> ScriptedAnswers::AskGoToLine(const GoToLineRequest& request)
{
    // The present line and the line count go to the log in the form "12 of 80".
    const std::optional<DialogAnswer> answer = TextAnswer(
        DialogAnswer::Kind::GoTo, std::to_string(request.line) + " of " + std::to_string(request.lineCount));
    if (!answer)
        return std::nullopt;
    return answer->goToLine;
}

// Returns the id of the chosen item, or 0 when the menu is cancelled or the choice does not fit.
// The item list is built first because both the faults and the log line show it.
UINT ScriptedAnswers::ChooseMenuItem(const CMenu& menu)
{
    std::lock_guard lock(m_mutex);
    std::string items;
    DescribeItems(menu, items);
    UINT chosen = 0;
    std::string shown = "cancel";
    if (m_menus.empty()) {
        Fault("a menu came without an answer:" + items);
        shown = "cancel (unanswered)";
    } else {
        // Copied before the pop, which destroys the queued element. The choice is used up even
        // when it does not fit this menu, unlike a dialog answer of the wrong kind.
        const MenuChoice next = m_menus.front();
        m_menus.pop_front();
        const std::string where = "line " + std::to_string(next.line) + ": ";
        switch (next.choice.kind) {
        case ScriptMenuChoice::Kind::Cancel:
            break;
        case ScriptMenuChoice::Kind::Id:
            // A missing or grayed item leaves chosen at 0, so the menu is cancelled as well as
            // faulted.
            if (menu.IsChoosable(next.choice.id))
                chosen = next.choice.id;
            else
                Fault(where + "the menu has no enabled item " + std::to_string(next.choice.id) + ":" + items);
            break;
        case ScriptMenuChoice::Kind::Text:
            chosen = FindByText(menu, next.choice.text);
            if (!chosen)
                Fault(where + "the menu has no enabled item " + EditorLog::Quote(next.choice.text) + ":" + items);
            break;
        }
        if (chosen)
            shown = std::to_string(chosen);
    }
    m_log.Line("menu" + items + " -> " + shown);
    return chosen;
}

std::optional<bool> ScriptedAnswers::AskTriggerLimit(const TriggerLimitRequest& request)
{
    std::lock_guard lock(m_mutex);
    const std::string shown = request.ticked ? "ticked" : "cleared";
    const std::optional<DialogAnswer> answer = Take(DialogAnswer::Kind::TriggerLimit, shown);
    const std::string prefix = "dialog trigger-limit " + shown + " -> ";
    if (!answer || answer->cancel) {
        m_log.Line(prefix + (answer ? "cancel" : "cancel (unanswered)"));
        // No value means cancelled, which callers must keep apart from false, the box confirmed
        // with the tick cleared.
        return std::nullopt;
    }
    m_log.Line(prefix + (answer->ticked ? "ticked" : "cleared"));
    return answer->ticked;
}

std::optional<ConnectorChoice> ScriptedAnswers::ChooseConnector(const ConnectorRequest& request)
{
    std::lock_guard lock(m_mutex);
    // What the popup would show: the present type, then the offered types by group.
    std::string shown = EditorLog::Quote(GetConnectorTypeName(request.currentType).GetString()) + " [";
    // A negative entry in the list separates groups and is shown as a bar; the others are type
    // numbers shown by name.
    for (const int type : request.types)
        shown += type < 0 ? std::string(" |") : " " + std::string(GetConnectorTypeName(type).GetString());
    shown += request.editButtons ? " ] editable" : " ]";
    const std::optional<DialogAnswer> answer = Take(DialogAnswer::Kind::Connector, shown);
    const std::string prefix = "dialog connector " + shown + " -> ";
    if (!answer || answer->cancel) {
        m_log.Line(prefix + (answer ? "cancel" : "cancel (unanswered)"));
        return std::nullopt;
    }
    // A command takes precedence over a type: when it is not 0 the answer's connector type is
    // ignored and 0 is returned in its place.
    if (answer->connectorCommand != 0) {
        m_log.Line(prefix + ConnectorCommandName(answer->connectorCommand));
        return ConnectorChoice{ConnectorChoice::Command(answer->connectorCommand), 0};
    }
    m_log.Line(prefix + GetConnectorTypeName(answer->connectorType).GetString());
    return ConnectorChoice{ConnectorChoice::Command::Type, answer->connectorType};
}

std::optional<bool> ScriptedAnswers::AskDllWarning(const DllWarningRequest& request)
{
    const std::string shown = std::to_string(request.dialogId) + " " + EditorLog::Quote(request.text.GetString());
    // Each pass uses one answer. A link answer goes round again, as following the link leaves the
    // notice open; any other answer, or the lack of one, returns.
    for (;;) {
        {
            // The inner block ends the lock before the link is opened, and the next pass takes it
            // afresh.
            std::lock_guard lock(m_mutex);
            const std::optional<DialogAnswer> answer = Take(DialogAnswer::Kind::Dll, shown);
            const std::string prefix = "dialog dll " + shown + " -> ";
            if (!answer || answer->cancel) {
                m_log.Line(prefix + (answer ? "cancel" : "cancel (unanswered)"));
                return std::nullopt;
            }
            if (!answer->followLink) {
                m_log.Line(prefix + (answer->ticked ? "ok hide" : "ok"));
                return answer->ticked;
            }
        }
        // Outside the lock: the link's opener is a program of the desktop.
        const bool opened = request.openLink && request.openLink();
        m_log.Line("dialog dll " + std::to_string(request.dialogId) + " link " +
                   EditorLog::Quote(request.link.GetString()) + (opened ? " -> opened" : " -> not opened"));
    }
}

std::optional<DialogAnswer> ScriptedAnswers::TakeFormEvent()
{
    std::lock_guard lock(m_mutex);
    // Looks before taking and notes no fault: an answer that is not a form event stays queued, and
    // RunForm decides what its absence means.
    if (m_answers.empty() || !IsFormEventKind(m_answers.front().kind))
        return std::nullopt;
    DialogAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedAnswers::ApplyFormEvent(FormModel& model, const DialogAnswer& answer, const std::string& form)
{
    using Kind = DialogAnswer::Kind;
    FormEvent event;
    // Any kind other than Tab, Set or Check is applied as a click. The id, text and state are
    // filled in for every kind.
    event.kind = answer.kind == Kind::Tab     ? FormEvent::Kind::Tab
                 : answer.kind == Kind::Set   ? FormEvent::Kind::Set
                 : answer.kind == Kind::Check ? FormEvent::Kind::Check
                                              : FormEvent::Kind::Click;
    event.id = answer.control;
    event.text = answer.text.c_str();
    event.on = answer.on;
    std::string shown = std::string(DialogKindName(answer.kind)) + " " + std::to_string(answer.control);
    if (answer.kind == Kind::Set)
        shown += " " + EditorLog::Quote(answer.text);
    else if (answer.kind == Kind::Check)
        shown += answer.on ? " on" : " off";
    // Applied outside the lock: a change may itself ask a dialog (a folder chooser).
    const CString refused = model.Apply(event);
    // An empty text means the form took the change. The log line comes after Apply, so a dialog
    // asked during the change is logged before the change itself and takes its answers from the
    // same queue.
    if (refused.IsEmpty()) {
        m_log.Line("dialog " + form + " " + shown);
        return true;
    }
    std::lock_guard lock(m_mutex);
    m_log.Line("dialog " + form + " " + shown + " -> refused: " + refused.GetString());
    Fault("answers line " + std::to_string(answer.line) + ": the dialog " + form + " refused \"" + shown +
          "\": " + refused.GetString());
    return false;
}

// Runs a form in two stages: an opening answer must name this dialog, then form events are applied
// one by one until the form is accepted, cancelled, refuses a change or runs out of events. True
// is returned only for acceptance. Without a model it returns false and uses no answer.
bool ScriptedAnswers::RunForm(const FormRequest& request)
{
    if (!request.model)
        return false;
    FormModel& model = *request.model;
    const std::string form = std::to_string(model.DialogId());
    {
        // The lock covers the opening answer only; TakeFormEvent and ApplyFormEvent lock the mutex
        // themselves and would deadlock if it were still held.
        std::lock_guard lock(m_mutex);
        const std::optional<DialogAnswer> answer = Take(DialogAnswer::Kind::Dialog, form);
        // For an opening answer, control holds a dialog id. One for another dialog has already
        // been taken from the queue here, so it is lost to that dialog.
        if (answer && answer->control != model.DialogId())
            Fault("answers line " + std::to_string(answer->line) + ": the dialog " + form + " came where dialog " +
                  std::to_string(answer->control) + " was answered");
        if (!answer || answer->control != model.DialogId()) {
            m_log.Line("dialog " + form + " " + EditorLog::Quote(request.title.GetString()) + " -> cancel (unanswered)");
            return false;
        }
        m_log.Line("dialog " + form + " " + EditorLog::Quote(request.title.GetString()));
    }
    while (const std::optional<DialogAnswer> answer = TakeFormEvent()) {
        if (answer->kind == DialogAnswer::Kind::Cancel) {
            m_log.Line("dialog " + form + " -> cancel");
            return false;
        }
        if (!ApplyFormEvent(model, *answer, form))
            return false;
        // Asked after each change, so events after the accepting one stay queued for whatever
        // comes next.
        if (model.IsAccepted()) {
            m_log.Line("dialog " + form + " -> ok");
            return true;
        }
    }
    // Reached when the next answer is not a form event or none is left while the form is still
    // open.
    std::lock_guard lock(m_mutex);
    Fault("the dialog " + form + " was left open: no click closed it and no cancel came");
    m_log.Line("dialog " + form + " -> cancel (unanswered)");
    return false;
}

// Asked repeatedly as the bar moves, so a queue without a progress answer at its front simply
// means carry on, with no fault.
bool ScriptedAnswers::IsProgressCancelled(const ProgressStepRequest& request)
{
    std::lock_guard lock(m_mutex);
    // Comparing with "less than" lets the bar jump past the step: for step 50, position 30 carries
    // on and position 60 cancels. If the bar ends earlier, the answer stays at the front and holds
    // up the dialog answers behind it.
    if (m_answers.empty() || m_answers.front().kind != DialogAnswer::Kind::Progress ||
        request.position < m_answers.front().step)
        return false;
    m_answers.pop_front();
    m_log.Line("dialog progress " + EditorLog::Quote(request.title.GetString()) + " " +
               std::to_string(request.position) + " of " + std::to_string(request.total) + " -> cancel");
    return true;
}
