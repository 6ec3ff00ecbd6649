#pragma once
// A dialog handler for tests, installed for its lifetime: it notes each request (colour
// requests with whether they ran on our UI thread), runs `meanwhile` as the work a modal
// dialog lets through, and answers `answer` or `path` (nothing: cancelled).
#include "platform/win/UiThread.h"
#include "platform/window/DialogService.h"

#include <functional>
#include <optional>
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

    std::optional<COLORREF> answer;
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
