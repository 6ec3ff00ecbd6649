#pragma once
// What a serial component hands to the component that owns it and reaches its device
// through it (the I/O board): the texts it receives, in place of its own output 1.
#include "platform/mfc/CString.h"

class IComPortBoard {
public:
    // On the UI thread, for every text the port delivers.
    virtual void AppendReceived(const CString& text) = 0;

protected:
    ~IComPortBoard() = default;
};
