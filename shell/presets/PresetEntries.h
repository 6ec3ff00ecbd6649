#pragma once
// The kind data of preset chunk records, shared by the preset components: element lists
// and the per-program entries of an all-programs record. Every stored count is checked
// against the bytes left before anything is read or allocated for it.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cmath>
#include <vector>

namespace preset_entries {

// A stored count: never negative, and never more entries than the bytes left can hold.
inline INT ReadCount(CArchive& ar, ULONGLONG minBytesEach)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), minBytesEach);
    return count;
}

// A stored value: chunks come from hosts and files, and a NaN or an infinity there would
// reach the host as a parameter value and the audio as a level, so the chunk is refused.
inline float ReadFiniteFloat(CArchive& ar)
{
    float value = 0;
    ar >> value;
    if (!std::isfinite(value))
        throw CArchiveException(CArchiveException::badIndex);
    return value;
}

inline void ReadEntry(CArchive& ar, float& value) { value = ReadFiniteFloat(ar); }
inline void ReadEntry(CArchive& ar, CString& text) { ar >> text; }
inline void WriteEntry(CArchive& ar, float value) { ar << value; }
inline void WriteEntry(CArchive& ar, const CString& text) { ar << text; }

// An element list into an array of fixed length: the first stored elements replace the
// array's, further array elements take the default, further stored ones are read over.
inline void ReadElements(CArchive& ar, std::vector<float>& array, float defaultValue)
{
    const INT stored = ReadCount(ar, 4);
    for (INT i = 0; i < stored; ++i) {
        const float value = ReadFiniteFloat(ar);
        if (size_t(i) < array.size())
            array[size_t(i)] = value;
    }
    for (size_t i = size_t(stored); i < array.size(); ++i)
        array[i] = defaultValue;
}

inline void ReadEntry(CArchive& ar, std::vector<float>& array, float defaultValue)
{
    ReadElements(ar, array, defaultValue);
}

inline void WriteEntry(CArchive& ar, const std::vector<float>& array)
{
    ar << INT(array.size());
    for (float value : array)
        ar << value;
}

// The entries of an all-programs record: a count, then one entry per program; programs
// beyond the stored ones take the default, stored entries beyond the programs are read
// over. readEntry(entry) reads one entry in place.
template <class T, class ReadOne>
void ReadProgramEntries(CArchive& ar, std::vector<T>& programs, const T& defaultValue,
                        ULONGLONG minBytesEach, ReadOne readEntry)
{
    const INT stored = ReadCount(ar, minBytesEach);
    for (INT i = 0; i < stored; ++i) {
        if (size_t(i) < programs.size()) {
            readEntry(programs[size_t(i)]);
        } else {
            T discarded = defaultValue;
            readEntry(discarded);
        }
    }
    for (size_t i = size_t(stored); i < programs.size(); ++i)
        programs[i] = defaultValue;
}

// The entries of an all-programs record as written: the live value stands for the
// current program when asked.
template <class T>
void WriteProgramEntries(CArchive& ar, const std::vector<T>& programs, const T& live,
                         int32_t current, bool liveForCurrent)
{
    ar << INT(programs.size());
    for (size_t i = 0; i < programs.size(); ++i)
        WriteEntry(ar, liveForCurrent && int32_t(i) == current ? live : programs[i]);
}

} // namespace preset_entries
