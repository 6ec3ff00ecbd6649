#pragma once
// Components that turn numbers into text and back: a character code to a character, an
// integer to hexadecimal digits, hexadecimal digits to an integer, to bytes and to
// binary digits, and one number through a format taken from the schematic.
#include "components/data/base/TriggerPassing.h"

#include <mutex>
#include <string>

// The converters compute on every pull and pass each call id on once.

// The low 8 bits of the code as a one-character string (code 0 included).
class CInstAsciiToString final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;
    CString R2L_GetString(CallId id, int16_t output) override;
};

// Upper-case digits in whole bytes: 10 gives 0A, -1 FFFFFFFF.
class CInstIntToHex final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;
    CString R2L_GetString(CallId id, int16_t output) override;
};

class CInstHexToInt final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;
    int R2L_GetInt(CallId id, int16_t output) override;
};

// Each pair of digits gives one byte; a pair without digits repeats the previous byte.
class CInstHexToString final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;
    CString R2L_GetString(CallId id, int16_t output) override;
};

// Each pair of digits gives the eight binary digits of its low byte; a pair without
// digits gives eight zeros.
class CInstHexToBinary final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;
    CString R2L_GetString(CallId id, int16_t output) override;
};

// The value at input 0 formatted with the format at input 1 as one typed argument: a
// double when the link comes from a Float output, else a 32-bit integer. The text is
// kept until a trigger clears it. Formats that could read more than that one value, or
// read or write through it, give the empty text.
class CInstFormatString final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

    // The text of a format for one value; empty for a format it refuses.
    static std::string FormatValue(const char* format, double value, bool asDouble);

private:
    CString Compute(CallId id);

    std::mutex m_cacheMutex; // guards the cache only, never held while pulling
    CString m_cache;
};
