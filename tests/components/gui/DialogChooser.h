#pragma once
// A dialog handler for tests, installed for its lifetime: it notes each request (colour
// requests with whether they ran on our UI thread), runs `meanwhile` as the work a modal
// dialog lets through, and answers `answer`, `path` (nothing: cancelled) or `button`.
#include "platform/win/UiThread.h"
#include "platform/window/DialogService.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

class DialogChooser final : public DialogHandler {
public:
    DialogChooser() : m_replaced(SetDialogHandler(this)) {}
    ~DialogChooser() override { SetDialogHandler(m_replaced); }
    DialogChooser(const DialogChooser&) = delete;
    DialogChooser& operator=(const DialogChooser&) = delete;

    std::optional<COLORREF> ChooseColour(const ColourRequest& request) override
    {
        asked.push_back(request.initial);
        onUiThread.push_back(UiThread::IsUiThread());
        if (meanwhile)
            meanwhile();
        return answer;
    }

    std::optional<CString> ChooseFile(const FileRequest& request) override
    {
        files.push_back(request);
        return AnswerPath();
    }
    std::optional<CString> ChooseFolder(const FolderRequest& request) override
    {
        folders.push_back(request);
        return AnswerPath();
    }

    int ShowMessageBox(const MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        onUiThread.push_back(UiThread::IsUiThread());
        if (meanwhile)
            meanwhile();
        return button;
    }

    std::optional<COLORREF> answer;
    int button = 0;
    std::vector<MessageBoxRequest> boxes;
    std::optional<CString> path;
    std::vector<FileRequest> files;
    std::vector<FolderRequest> folders;
    std::function<void()> meanwhile;
    std::vector<COLORREF> asked;
    std::vector<bool> onUiThread;

private:
    std::optional<CString> AnswerPath()
    {
        onUiThread.push_back(UiThread::IsUiThread());
        if (meanwhile)
            meanwhile();
        return path;
    }

    DialogHandler* m_replaced;
};

// Runs trigger on a thread of its own while our UI thread runs, until the chooser has been
// asked: true when it was asked and the trigger had returned by then.
inline bool TriggerReturnsBeforeTheDialog(DialogChooser& chooser, const std::function<void()>& trigger)
{
    std::promise<void> triggerReturned, answered;
    std::shared_future<void> returned = triggerReturned.get_future().share();
    bool returnedFirst = false;
    chooser.meanwhile = [&] {
        returnedFirst = returned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        answered.set_value();
    };
    UiThread::Start();
    std::thread([&] {
        trigger();
        triggerReturned.set_value();
    }).join();
    const bool asked = answered.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    UiThread::Stop(); // the dialog's answer has been handed on
    chooser.meanwhile = nullptr;
    return asked && returnedFirst;
}
