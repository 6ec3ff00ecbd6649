#pragma once
// The last failure of a wrapped library object: every call stores a result other than
// Ok, and reading it resets it, so drawing code can go on after an error and look once.
#include "platform/gdiplus/GdiplusEnums.h"

namespace Gdiplus {

class LastStatus {
public:
    Status GetLastStatus() const {
        Status status = m_last;
        m_last = Ok;
        return status;
    }

protected:
    Status Record(Status status) const {
        if (status != Ok)
            m_last = status;
        return status;
    }

private:
    mutable Status m_last = Ok;
};

} // namespace Gdiplus
