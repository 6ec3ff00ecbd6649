#pragma once
// What answers the run's dialogs, message boxes and popup menus: the answers file in order
// for dialogs and boxes, the script's "menu" lines for menus. Each is logged. A request
// without a fitting answer is cancelled (a box gets its default button) and remembered as
// the run's fault, which the player reports after the line (exit 3): nothing is thrown
// into the code that asked. Message boxes may come from any thread.
#include "platform/window/CMenu.h"
#include "platform/window/DialogService.h"
#include "tools/editor/EditorAnswers.h"
#include "tools/hostcommon/EditorScript.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>

class EditorLog;
struct MessageBoxRequest;

class ScriptedAnswers : public DialogHandler {
public:
    ScriptedAnswers(std::vector<DialogAnswer> answers, EditorLog& log);
    // Installs itself as the dialog, message box and menu handler; the destructor puts the
    // built-in ones back.
    void Install();
    ~ScriptedAnswers() override;
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    // The answer of the next popup menu.
    void QueueMenuChoice(const ScriptMenuChoice& choice, int line);

    // The first request that found no fitting answer since the last call, taken.
    std::optional<std::string> TakeFault();
    // What is left over at the end of the run: the first unused answer or menu choice.
    std::optional<std::string> LeftOver() const;

    std::optional<COLORREF> ChooseColour(const ColourRequest& request) override;
    std::optional<CString> ChooseFile(const FileRequest& request) override;
    std::optional<CString> ChooseFolder(const FolderRequest& request) override;
    std::optional<bool> AskTriggerLimit(const TriggerLimitRequest& request) override;
    // The popup is not shown: its answer names the type or the editing command.
    std::optional<ConnectorChoice> ChooseConnector(const ConnectorRequest& request) override;
    std::optional<FindRequest> AskFind(const FindRequest& request) override;
    std::optional<ReplaceRequest> AskReplace(const ReplaceRequest& request) override;
    std::optional<int> AskGoToLine(const GoToLineRequest& request) override;
    // The form is not shown: "dialog ID" opens it, the lines after it change it in order
    // until one ends it; a change the form refuses is the run's fault and cancels it.
    bool RunForm(const FormRequest& request) override;
    // A driver notice: its "dll" answers in order, each link answer following the link,
    // until one closes it.
    std::optional<bool> AskDllWarning(const DllWarningRequest& request) override;
    // Cancel is pressed once the bar reaches the step of the next "progress" answer.
    bool IsProgressCancelled(const ProgressStepRequest& request) override;
    int MessageBox(const MessageBoxRequest& request);
    // A front panel's box through the dialog service takes its answer as any box does.
    int ShowMessageBox(const MessageBoxRequest& request) override { return MessageBox(request); }
    UINT ChooseMenuItem(const CMenu& menu);

private:
    struct MenuChoice {
        ScriptMenuChoice choice;
        int line;
    };
    // The next answer when it is of that kind; else the fault is noted and none is taken.
    std::optional<DialogAnswer> Take(DialogAnswer::Kind kind, const std::string& what);
    void Fault(const std::string& why);
    // The next answer when it changes an open form.
    std::optional<DialogAnswer> TakeFormEvent();
    // Applies one change; false (noted as the fault) when the form refused it.
    bool ApplyFormEvent(FormModel& model, const DialogAnswer& answer, const std::string& form);
    std::optional<CString> PathAnswer(DialogAnswer::Kind kind, const CString& title);
    // The next answer of a kind that has its own text, logged after what was offered.
    std::optional<DialogAnswer> TextAnswer(DialogAnswer::Kind kind, const std::string& offered);

    mutable std::mutex m_mutex;
    std::deque<DialogAnswer> m_answers;
    std::deque<MenuChoice> m_menus;
    std::optional<std::string> m_fault;
    EditorLog& m_log;
    bool m_installed = false;
};
