#pragma once
// A stored element count, checked against the bytes left before anything is read or
// allocated for it: a negative or lying count fails with the archive's error.
#include "platform/mfc/CArchive.h"

inline int ReadStoredCount(CArchive& ar, ULONGLONG bytesEach)
{
    INT count = 0;
    ar >> count;
    ar.CheckCountFits(count < 0 ? ~ULONGLONG(0) : ULONGLONG(count), bytesEach);
    return count;
}
