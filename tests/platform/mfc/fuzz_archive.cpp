// Random bytes read through a loading archive: every scalar width, strings in both
// forms and byte blocks. Only the end-of-file error may come out; a string read must
// store and load back unchanged; a lying length must never be allocated (the fuzzer's
// memory limit catches that).
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

template <class T> void ReadOne(CArchive& ar)
{
    T value{};
    ar >> value;
}

void RoundTrip(const CString& text)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store, 64);
        out << text;
    }
    file.SeekToBegin();
    CArchive in(&file, CArchive::load, 64);
    CString back;
    in >> back;
    if (back.GetLength() != text.GetLength() ||
        std::memcmp(back.GetString(), text.GetString(), size_t(text.GetLength())) != 0)
        __builtin_trap();
}

void ReadAll(CArchive& ar)
{
    for (;;) {
        BYTE op = 0;
        ar >> op;
        switch (op % 14) {
        case 0: {
            CString s;
            ar >> s;
            RoundTrip(s);
            break;
        }
        case 1: ReadOne<bool>(ar); break;
        case 2: ReadOne<char>(ar); break;
        case 3: ReadOne<signed char>(ar); break;
        case 4: ReadOne<SHORT>(ar); break;
        case 5: ReadOne<WORD>(ar); break;
        case 6: ReadOne<INT>(ar); break;
        case 7: ReadOne<UINT>(ar); break;
        case 8: ReadOne<LONGLONG>(ar); break;
        case 9: ReadOne<ULONGLONG>(ar); break;
        case 10: ReadOne<float>(ar); break;
        case 11: ReadOne<double>(ar); break;
        case 12: ReadOne<BYTE>(ar); break;
        default: {
            WORD n = 0;
            ar >> n;
            std::vector<BYTE> block(n);
            if (ar.Read(block.data(), n) < n)
                return;
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    int bufferSize = 16 + data[0] * 4; // small buffers make reads cross refills
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load, bufferSize);
    try {
        ReadAll(ar);
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile)
            __builtin_trap();
    }
    return 0;
}
