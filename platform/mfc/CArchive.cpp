#include "platform/mfc/CArchive.h"

#include "platform/mfc/Cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::array<const char*, 8> kCauseText = {
    "no error",
    "unspecified archive error",
    "write to an archive opened for loading",
    "read past the end of the archive",
    "read from an archive opened for storing",
    "bad index in the archive",
    "bad class in the archive",
    "bad schema in the archive",
};

// A buffer holds at least the widest scalar.
constexpr int kMinBuffer = 16;

// One wide-string unit is this many bytes.
constexpr ULONGLONG kUnitBytes = 2;

} // namespace

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName)
    : m_cause(cause), m_strFileName(archiveName)
{
}

const char* CArchiveException::what() const noexcept
{
    if (m_cause >= 0 && size_t(m_cause) < kCauseText.size())
        return kCauseText[size_t(m_cause)];
    return kCauseText[genericException];
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_file(file), m_mode(mode), m_buffer(size_t(std::max(bufferSize, kMinBuffer)))
{
    if (!file)
        throw CInvalidArgException();
}

CArchive::~CArchive()
{
    try {
        if (m_file && !(m_mode & bNoFlushOnDelete))
            Close();
    } catch (...) {
        // a destructor cannot report; callers that care close the archive themselves
    }
    Abort();
}

void CArchive::Throw(int cause) const
{
    throw CArchiveException(cause, m_file ? m_file->GetFilePath().GetString() : nullptr);
}

void CArchive::CheckLoading() const
{
    if (!m_file)
        Throw(CArchiveException::genericException);
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    if (!m_file)
        Throw(CArchiveException::genericException);
    if (IsLoading())
        Throw(CArchiveException::readOnly);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (m_cur == m_end) {
            size_t want = count - done;
            if (want >= m_buffer.size()) // large reads bypass the buffer
                return UINT(done + m_file->Read(out + done, UINT(want)));
            m_cur = 0;
            m_end = m_file->Read(m_buffer.data(), UINT(m_buffer.size()));
            if (m_end == 0)
                break;
        }
        size_t n = std::min(count - done, m_end - m_cur);
        std::memcpy(out + done, m_buffer.data() + m_cur, n);
        m_cur += n;
        done += n;
    }
    return UINT(done);
}

void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    if (count == 0)
        return; // a null buffer with nothing in it is a valid call
    const BYTE* in = static_cast<const BYTE*>(buffer);
    if (count > m_buffer.size() - m_cur) {
        Flush();
        if (count >= m_buffer.size()) {
            m_file->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_cur, in, count);
    m_cur += count;
}

void CArchive::Flush()
{
    if (!m_file)
        return;
    if (IsLoading()) {
        if (m_cur != m_end)
            m_file->Seek(-LONGLONG(m_end - m_cur), CFile::current);
        m_cur = m_end = 0;
    } else if (m_cur) {
        size_t pending = m_cur;
        m_cur = 0;
        m_file->Write(m_buffer.data(), UINT(pending));
    }
}

void CArchive::Close()
{
    Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_file = nullptr;
    m_cur = m_end = 0;
}

ULONGLONG CArchive::Remaining() const
{
    ULONGLONG length = m_file->GetLength();
    ULONGLONG position = m_file->GetPosition();
    return (m_end - m_cur) + (length > position ? length - position : 0);
}

ULONGLONG CArchive::GetBytesLeft() const
{
    CheckLoading();
    return Remaining();
}

void CArchive::CheckCountFits(ULONGLONG count, ULONGLONG bytesEach) const
{
    const ULONGLONG left = GetBytesLeft();
    if (bytesEach != 0 && count > left / bytesEach)
        Throw(CArchiveException::endOfFile);
}

void CArchive::ReadExact(void* buffer, size_t count)
{
    CheckLoading();
    if (count <= m_end - m_cur) {
        std::memcpy(buffer, m_buffer.data() + m_cur, count);
        m_cur += count;
        return;
    }
    if (count > Remaining() || Read(buffer, UINT(count)) != count)
        Throw(CArchiveException::endOfFile);
}

template <class U> void CArchive::Put(U bits)
{
    std::array<BYTE, sizeof(U)> bytes;
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = BYTE(bits >> (8 * i));
    Write(bytes.data(), UINT(bytes.size()));
}

template <class U> U CArchive::Get()
{
    std::array<BYTE, sizeof(U)> bytes;
    ReadExact(bytes.data(), bytes.size());
    U bits = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        bits |= U(bytes[i]) << (8 * i);
    return bits;
}

CArchive& CArchive::operator<<(bool value)
{
    Put<uint8_t>(value ? 1 : 0);
    return *this;
}
CArchive& CArchive::operator<<(char value)
{
    Put(uint8_t(value));
    return *this;
}
CArchive& CArchive::operator<<(signed char value)
{
    Put(uint8_t(value));
    return *this;
}
CArchive& CArchive::operator<<(BYTE value)
{
    Put(value);
    return *this;
}
CArchive& CArchive::operator<<(SHORT value)
{
    Put(uint16_t(value));
    return *this;
}
CArchive& CArchive::operator<<(WORD value)
{
    Put(value);
    return *this;
}
CArchive& CArchive::operator<<(INT value)
{
    Put(uint32_t(value));
    return *this;
}
CArchive& CArchive::operator<<(UINT value)
{
    Put(value);
    return *this;
}
CArchive& CArchive::operator<<(LONGLONG value)
{
    Put(uint64_t(value));
    return *this;
}
CArchive& CArchive::operator<<(ULONGLONG value)
{
    Put(value);
    return *this;
}
CArchive& CArchive::operator<<(float value)
{
    Put(std::bit_cast<uint32_t>(value));
    return *this;
}
CArchive& CArchive::operator<<(double value)
{
    Put(std::bit_cast<uint64_t>(value));
    return *this;
}

CArchive& CArchive::operator>>(bool& value)
{
    value = Get<uint8_t>() != 0;
    return *this;
}
CArchive& CArchive::operator>>(char& value)
{
    value = char(Get<uint8_t>());
    return *this;
}
CArchive& CArchive::operator>>(signed char& value)
{
    value = static_cast<signed char>(Get<uint8_t>());
    return *this;
}
CArchive& CArchive::operator>>(BYTE& value)
{
    value = Get<uint8_t>();
    return *this;
}
CArchive& CArchive::operator>>(SHORT& value)
{
    value = SHORT(Get<uint16_t>());
    return *this;
}
CArchive& CArchive::operator>>(WORD& value)
{
    value = Get<uint16_t>();
    return *this;
}
CArchive& CArchive::operator>>(INT& value)
{
    value = INT(Get<uint32_t>());
    return *this;
}
CArchive& CArchive::operator>>(UINT& value)
{
    value = Get<uint32_t>();
    return *this;
}
CArchive& CArchive::operator>>(LONGLONG& value)
{
    value = LONGLONG(Get<uint64_t>());
    return *this;
}
CArchive& CArchive::operator>>(ULONGLONG& value)
{
    value = Get<uint64_t>();
    return *this;
}
// The bits are copied into the value: a float or double handed back by a function that is
// not inlined travels through the x87 stack in i386, which quiets a signalling NaN.
CArchive& CArchive::operator>>(float& value)
{
    const uint32_t bits = Get<uint32_t>();
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}
CArchive& CArchive::operator>>(double& value)
{
    const uint64_t bits = Get<uint64_t>();
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}

ULONGLONG CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    BYTE b = Get<uint8_t>();
    if (b < 0xFF)
        return b;
    WORD w = Get<uint16_t>();
    if (w == 0xFFFE) {
        wide = true;
        b = Get<uint8_t>();
        if (b < 0xFF)
            return b;
        w = Get<uint16_t>();
    }
    if (w < 0xFFFF)
        return w;
    return Get<uint32_t>();
}

void CArchive::WriteStringLength(ULONGLONG length)
{
    if (length < 0xFF) {
        Put(uint8_t(length));
        return;
    }
    Put(uint8_t(0xFF));
    if (length < 0xFFFE) {
        Put(uint16_t(length));
        return;
    }
    Put(uint16_t(0xFFFF));
    Put(uint32_t(length));
}

CArchive& operator<<(CArchive& ar, const CString& text)
{
    ar.CheckStoring();
    ar.WriteStringLength(ULONGLONG(text.GetLength()));
    ar.Write(text.GetString(), UINT(text.GetLength()));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text)
{
    bool wide = false;
    ULONGLONG length = ar.ReadStringLength(wide);
    ULONGLONG bytes = wide ? length * kUnitBytes : length;
    if (bytes > ar.Remaining())
        ar.Throw(CArchiveException::endOfFile);
    if (length > ULONGLONG(INT_MAX))
        throw CMemoryException();
    if (!wide) {
        CString read;
        ar.ReadExact(read.GetBufferSetLength(int(length)), size_t(length));
        text = std::move(read);
        return ar;
    }
    std::string raw(size_t(bytes), '\0');
    ar.ReadExact(raw.data(), raw.size());
    std::u16string units(size_t(length), u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(BYTE(raw[2 * i]) | BYTE(raw[2 * i + 1]) << 8);
    text = Utf16ToCString(units);
    return ar;
}
