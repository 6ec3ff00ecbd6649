#pragma once
// The class library's archive: the byte-exact persistence of every stored schematic,
// preset and code image. Scalars are little-endian in their native widths (LONG and
// DWORD 32 bits, bool one byte 0 or 1, float and double their IEEE bits). A string is
// a length prefix and its Windows-1252 bytes:
//   length < 255          one byte
//   length < 0xFFFE       0xFF, 16-bit length
//   otherwise             0xFF, 0xFFFF, 32-bit length
// Reading also takes the wide form (0xFF, 0xFFFE, then a prefix as above counting
// UTF-16 units, then the units), converted to Windows-1252.
//
// Reading past the end throws CArchiveException(endOfFile); a length read from the
// stream is checked against the bytes left before anything is allocated. Writing to a
// loading archive throws readOnly, reading from a storing one writeOnly. Types without
// an operator of their own (long long, enums, pointers, string literals) do not
// compile, so no field is ever written in a width its reader does not expect.
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <vector>

class CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,  // a write to a loading archive
        endOfFile, // a read past the end
        writeOnly, // a read from a storing archive
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr);
    const char* what() const noexcept override;

    int m_cause;
    CString m_strFileName;
};

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The file is not owned. The archive buffers bufferSize bytes in memory of its own;
    // a caller's buffer is not needed.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Closes the archive unless bNoFlushOnDelete was given; errors are not reported.
    ~CArchive();

    bool IsLoading() const { return (m_mode & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_file; }

    // The bytes read: fewer than count only at the end of the stream.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: writes the buffer to the file. Loading: gives the bytes buffered but not
    // yet read back to the file, so that its position is the archive's.
    void Flush();
    // Flushes and lets go of the file.
    void Close();
    // Lets go of the file without flushing.
    void Abort();

    // Loading: the bytes still to be read, buffered or in the file. A count read from
    // the stream is checked against it before anything is allocated for the count.
    ULONGLONG GetBytesLeft() const;
    // Loading: throws endOfFile unless count entries of at least bytesEach bytes
    // could still be read.
    void CheckCountFits(ULONGLONG count, ULONGLONG bytesEach) const;

    CArchive& operator<<(bool value);
    CArchive& operator<<(char value);
    CArchive& operator<<(signed char value);
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(SHORT value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(INT value);
    CArchive& operator<<(UINT value);
    CArchive& operator<<(LONGLONG value);
    CArchive& operator<<(ULONGLONG value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    template <class T> CArchive& operator<<(T) = delete;

    CArchive& operator>>(bool& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(signed char& value);
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(SHORT& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(INT& value);
    CArchive& operator>>(UINT& value);
    CArchive& operator>>(LONGLONG& value);
    CArchive& operator>>(ULONGLONG& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    template <class T> CArchive& operator>>(T&) = delete;

    friend CArchive& operator<<(CArchive& ar, const CString& text);
    friend CArchive& operator>>(CArchive& ar, CString& text);

private:
    template <class U> void Put(U bits);
    template <class U> U Get();
    void ReadExact(void* buffer, size_t count);
    // Bytes a loading archive can still read: its buffer and the rest of the file.
    ULONGLONG Remaining() const;
    ULONGLONG ReadStringLength(bool& wide);
    void WriteStringLength(ULONGLONG length);
    void CheckLoading() const;
    void CheckStoring() const;
    [[noreturn]] void Throw(int cause) const;

    CFile* m_file;
    UINT m_mode;
    std::vector<BYTE> m_buffer;
    size_t m_cur = 0; // next byte to read, or bytes waiting to be written
    size_t m_end = 0; // loading: bytes in the buffer
};
