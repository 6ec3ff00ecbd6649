#pragma once
// The stored form of an array: an int32 count, then the elements as int32, as the 4-byte
// IEEE pattern of each float, or as archive strings. The count is checked against the bytes left before
// anything is allocated; a count of 0 or below reads nothing more.
#include "components/data/base/StoredCount.h"
#include "platform/mfc/CArchive.h"

#include <type_traits>
#include <vector>

template <class T> void WriteStoredArray(CArchive& ar, const T* first, size_t count)
{
    ar << INT(count);
    for (size_t i = 0; i < count; ++i)
        ar << first[i];
}

template <class T> void WriteStoredArray(CArchive& ar, const std::vector<T>& values)
{
    WriteStoredArray(ar, values.data(), values.size());
}

// The stored elements, in stored order.
template <class T> std::vector<T> ReadStoredArray(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    std::vector<T> values;
    if (count <= 0)
        return values;
    ar.CheckCountFits(ULONGLONG(count), sizeof(T));
    values.resize(size_t(count));
    for (T& value : values)
        ar >> value;
    return values;
}

// Reads past count stored bytes; the archive's error when fewer follow.
inline void SkipStoredBytes(CArchive& ar, int64_t count)
{
    BYTE scratch[4096];
    while (count > 0) {
        const UINT chunk = UINT(count < int64_t(sizeof scratch) ? count : int64_t(sizeof scratch));
        if (ar.Read(scratch, chunk) != chunk)
            throw CArchiveException(CArchiveException::endOfFile);
        count -= chunk;
    }
}

// Stored strings take at least their one-byte length each; a negative count fails the
// load with the archive's error, as a count the bytes left cannot hold does.
inline std::vector<CString> ReadStoredStrings(CArchive& ar)
{
    std::vector<CString> values(size_t(ReadStoredCount(ar, 1)));
    for (CString& value : values)
        ar >> value;
    return values;
}

template <class T> std::vector<T> ReadStoredElements(CArchive& ar)
{
    if constexpr (std::is_same_v<T, CString>)
        return ReadStoredStrings(ar);
    else
        return ReadStoredArray<T>(ar);
}
