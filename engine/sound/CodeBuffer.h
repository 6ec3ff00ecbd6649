#pragma once
// The arguments of a code walk: the data block the code is compiled for and the buffer
// the code is appended to. An end point makes the buffer writable (ExecutableCode.h),
// hands its bytes and capacity to the walk and seals it afterwards. Every append is
// checked against the capacity before a byte is written: code that does not fit marks
// the buffer overflowed, writes nothing and leaves the running length as it was, so the
// end point can refuse to run the incomplete code and report it once its lock is free.
#include "platform/win/WinTypes.h"

#include <vector>

class CCodeImage;

// Where a piece of code with a four-sample form of its own lies in the buffer, and that
// form's bytes, which a pass of four samples puts in its place.
struct CodeFormSplice {
    int at = 0;
    int length = 0;
    const BYTE* form = nullptr;
    int formLength = 0;
};

struct CompileTarget {
    BYTE* dataBlock = nullptr;
    int dataSize = 0;
};

struct CodeBuffer {
    BYTE* data = nullptr;
    int capacity = 0;
    bool overflow = false; // an append did not fit; the code must not run
    // Whether every piece appended carries nothing from one sample to the next
    // (CCodeImage::CarriesNothing): bytes of no such image never do. The end point sets
    // it where the pieces it judges begin.
    bool carriesNothing = true;
    // Where set, every appended section with a four-sample form (CCodeImage) is listed.
    std::vector<CodeFormSplice>* splices = nullptr;

    // Appends `count` bytes at *length and advances it; false (and overflow) when they
    // do not fit or *length is not inside the buffer.
    bool Append(const BYTE* bytes, int count, int* length);
    // Appends section `section` of the image.
    bool AppendSection(const CCodeImage& image, int section, int* length);
    // Appends section `section` of a built-in snippet (SnippetCache.h); true for an id
    // without one, which adds nothing.
    bool AppendSnippet(int snippetId, int section, int* length);

private:
    bool Copy(const BYTE* bytes, int count, int* length);
};
