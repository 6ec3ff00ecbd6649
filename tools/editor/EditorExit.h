#pragma once
// How a run of the editor program ends, as its exit status: what went wrong is said on
// stderr, numbered by file or line.
#include "tools/hostcommon/HostError.h"

#include <string>

enum EditorExitCode : int {
    kEditorExitOk = 0,
    kEditorExitFile = 1,        // a file that does not read or write
    kEditorExitBadInput = 2,    // a bad command line, script line or answers line
    kEditorExitUnanswered = 3,  // a dialog or menu without answer, an answer left over, a wait that never ends
};

class EditorExit : public HostError {
public:
    EditorExit(EditorExitCode code, const std::string& why) : HostError(why), m_code(code) {}
    EditorExitCode Code() const { return m_code; }

private:
    EditorExitCode m_code;
};
