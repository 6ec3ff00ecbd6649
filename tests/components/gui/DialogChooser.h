#pragma once
// A dialog handler for tests, installed for its lifetime: it notes each colour request
// (the initial colour and whether it ran on our UI thread), runs `meanwhile` as the work
// a modal dialog lets through, and answers `answer` (nothing: cancelled).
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

    std::optional<COLORREF> answer;
    std::function<void()> meanwhile;
    std::vector<COLORREF> asked;
    std::vector<bool> onUiThread;

private:
    DialogHandler* m_replaced;
};
