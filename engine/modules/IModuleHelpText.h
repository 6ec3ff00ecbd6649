#pragma once
// What a module's help component answers: the help text its module shows.
#include "platform/mfc/CString.h"

class IModuleHelpText {
public:
    virtual ~IModuleHelpText() = default;
    virtual CString GetHelpText() = 0;
};
