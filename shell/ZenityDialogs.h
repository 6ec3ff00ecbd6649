#pragma once
// The standard dialogs of the plug-in, shown by the desktop's zenity program. It is started
// from an argument vector (never through a shell) and waited for in a modal loop, so our
// UI thread keeps painting meanwhile. Without zenity, or when it fails or answers what
// cannot be read, the request is cancelled (and the debug log says why).
#include "platform/mfc/CString.h"
#include "platform/window/DialogService.h"

#include <optional>
#include <vector>

class ZenityDialogs final : public DialogHandler {
public:
    std::optional<COLORREF> ChooseColour(const ColourRequest& request) override;
};

// The arguments of a colour request: the program, --color-selection, --color=#rrggbb.
std::vector<CString> ZenityColourArguments(COLORREF initial);
// zenity's colour answer, "rgb(r,g,b)" or "rgba(r,g,b,a)" (channels 0..255, alpha a
// number from 0 to 1 that is not kept), on the last line of its output; nothing for any
// other text.
std::optional<COLORREF> ReadZenityColour(const CString& output);

// Once per process, at start-up: the desktop's dialogs, unless a handler is installed.
void InstallZenityDialogs();
