#pragma once
// The answers file: one answer a line, in the order the dialogs come, "#" starting a
// comment line:
//   message yes|no|ok|cancel|abort|retry|ignore
//   file PATH|cancel        folder PATH|cancel        colour #RRGGBB|cancel
//   trigger-limit ticked|cleared|cancel
//   connector TYPE|add|delete|rename|up|down|cancel   (TYPE: a connector type's name or number)
//   find "TEXT" [case] [word] [back]|cancel
//   replace "TEXT" "WITH" [case] [word] [all]|cancel        goto LINE|cancel
//   dll ok [hide]|link|cancel   (a driver notice: hide ticks its "do not show again" box;
//                                link follows its link and leaves it open for the next)
//   dialog ID      then the form's changes, one a line, ending with a click that closes it
//   or cancel:     tab PAGE   set ID "TEXT"   check ID on|off   click ID|ok   cancel
//   progress cancel STEP   (the progress window's Cancel, pressed when its bar reaches STEP)
// A PATH is the rest of the line, or a quoted text ("cancel" names the answer; a file of
// that name is "./cancel").
#include "tools/hostcommon/HostError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DialogAnswer {
    enum class Kind { Message, File, Folder, Colour, TriggerLimit, Connector, Find, Replace, GoTo, Dll, Dialog, Tab,
                      Set, Check, Click, Cancel, Progress };
    Kind kind = Kind::Message;
    int line = 0;
    bool cancel = false;
    int button = 0;       // message: IDOK, IDYES ...
    std::string path;     // file, folder
    uint32_t colour = 0;  // colour: 0xRRGGBB as written
    bool ticked = false;  // trigger-limit: the box's state on OK; dll: the "do not show again" box
    bool followLink = false; // dll: follow the link, the notice staying open
    int connectorCommand = 0; // connector: 0 a type, else add, delete, rename, up, down (1..5)
    int connectorType = 0;    // connector: the type chosen
    std::string text;        // find, replace: the text to look for
    std::string replaceWith; // replace
    bool matchCase = false, wholeWord = false, backwards = false, all = false; // find, replace
    int goToLine = 0;        // goto: 1 for the first line
    int control = 0;         // dialog: the dialog's id; tab: the page's; set, check, click: the control's
    bool on = false;         // check
    int step = 0;            // progress: the step at which Cancel is pressed
};

// The name a kind has in the file and the log.
const char* DialogKindName(DialogAnswer::Kind kind);
// The name of a message box answer (IDYES: "yes"); "?" for another number.
const char* MessageAnswerName(int button);

// The name of a connector popup's editing command (1 "add" .. 5 "down"); "?" otherwise.
const char* ConnectorCommandName(int command);

// True for the kinds that change an open form (tab, set, check, click, cancel).
bool IsFormEventKind(DialogAnswer::Kind kind);

// Throws HostError "answers line N: why" at the first bad line.
std::vector<DialogAnswer> ParseEditorAnswers(std::string_view text);
