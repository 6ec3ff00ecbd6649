#pragma once
// The class library's array of strings.
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class CStringArray : public CArray<CString, const CString&> {};
