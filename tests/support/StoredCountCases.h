#pragma once
// A stored count read back from an archive: each case either loads as the count itself
// or fails the load with the archive's error.
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct StoredCountCase {
    INT count;
    bool loads;
};

// read(ar) reads one stored count and answers it.
template <class Read> void ExpectStoredCounts(std::initializer_list<StoredCountCase> cases, Read read)
{
    for (StoredCountCase c : cases) {
        const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { ar << c.count; });
        int answer = -5;
        auto load = [&] { ReadArchive(bytes, [&](CArchive& ar) { answer = read(ar); }); };
        if (c.loads) {
            load();
            EXPECT_EQ(answer, c.count);
        } else {
            EXPECT_THROW(load(), CArchiveException) << c.count;
        }
    }
}
