#include "shell/CSchematicArchive.h"

#include "platform/win/DebugLog.h"
#include "base/Files.h"
#include "base/StringUtils.h"

#include <cstring>
#include <optional>
#include <string>
#include <unzip.h>
#include <vector>
#include <zip.h>

namespace {

constexpr UINT kChunkSize = 1000000;
constexpr char kEntryName[] = "schematic.lmx";

// A zip image in memory, read and written through minizip's I/O callbacks.
struct ZipMemory {
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int mode)
{
    auto* zip = static_cast<ZipMemory*>(opaque);
    if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        zip->bytes.clear();
    zip->position = 0;
    return zip;
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* zip = static_cast<ZipMemory*>(stream);
    if (zip->position >= zip->bytes.size())
        return 0;
    const uint64_t n = std::min<uint64_t>(size, zip->bytes.size() - zip->position);
    std::memcpy(buffer, zip->bytes.data() + zip->position, size_t(n));
    zip->position += n;
    return uLong(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* zip = static_cast<ZipMemory*>(stream);
    const uint64_t end = zip->position + size;
    if (end > zip->bytes.size())
        zip->bytes.resize(size_t(end));
    std::memcpy(zip->bytes.data() + zip->position, buffer, size);
    zip->position = end;
    return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream)
{
    return static_cast<ZipMemory*>(stream)->position;
}

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* zip = static_cast<ZipMemory*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = zip->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = zip->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (offset > zip->bytes.size() || base > zip->bytes.size() - offset)
        return -1;
    zip->position = base + offset;
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK MemError(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc64_def MemoryFunctions(ZipMemory& zip)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = MemOpen;
    functions.zread_file = MemRead;
    functions.zwrite_file = MemWrite;
    functions.ztell64_file = MemTell;
    functions.zseek64_file = MemSeek;
    functions.zclose_file = MemClose;
    functions.zerror_file = MemError;
    functions.opaque = &zip;
    return functions;
}

std::string ZipError(const char* what, int code)
{
    return FormatString("%s (zip error %d)", what, code).GetString();
}

void LogContainerFailure(const std::string& failure)
{
    OutputDebugStringA(FormatString("Schematic container: %s\n", failure.c_str()));
}

// Unpacks the zip's first entry into memory and closes the zip. Only the bytes the zip
// library returns are kept; on any error the memory file is left empty and the answer
// says what went wrong (empty for success).
std::string UnpackFirstEntry(unzFile zip, CMemFile& memory)
{
    if (!zip)
        return ZipError("not a readable zip", UNZ_BADZIPFILE);
    unz_file_info64 info{};
    int result = unzGoToFirstFile(zip);
    if (result == UNZ_OK)
        result = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result == UNZ_OK && info.uncompressed_size > CSchematicArchive::kMaxUnpackedSize)
        result = UNZ_BADZIPFILE;
    if (result == UNZ_OK)
        result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK) {
        unzClose(zip);
        return ZipError("no entry to unpack", result);
    }
    std::vector<uint8_t> chunk(kChunkSize);
    ULONGLONG total = 0;
    for (;;) {
        const int n = unzReadCurrentFile(zip, chunk.data(), kChunkSize);
        if (n < 0) {
            result = n;
            break;
        }
        if (n == 0)
            break;
        total += UINT(n);
        if (total > CSchematicArchive::kMaxUnpackedSize) {
            result = UNZ_BADZIPFILE;
            break;
        }
        memory.Write(chunk.data(), UINT(n));
    }
    // The checksum is only tested when the entry was read to its stated size, so a
    // stream that ends early is caught by its length.
    const int closed = unzCloseCurrentFile(zip);
    unzClose(zip);
    if (result == UNZ_OK)
        result = closed;
    if (result == UNZ_OK && total != info.uncompressed_size)
        result = UNZ_BADZIPFILE;
    if (result != UNZ_OK) {
        memory.SetLength(0);
        return ZipError("the entry cannot be unpacked", result);
    }
    return {};
}

// The one-entry zip of the bytes, or nothing when the zip library fails.
std::optional<std::vector<uint8_t>> PackSingleEntry(const std::vector<uint8_t>& plain)
{
    ZipMemory image;
    image.bytes.reserve(plain.size());
    zlib_filefunc64_def functions = MemoryFunctions(image);
    zipFile zip = zipOpen2_64(kEntryName, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return std::nullopt;
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980; // a fixed date: equal streams give equal zips
    info.tmz_date.tm_mday = 1;
    int result = zipOpenNewFileInZip64(zip, kEntryName, &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    if (result == ZIP_OK && !plain.empty())
        result = zipWriteInFileInZip(zip, plain.data(), unsigned(plain.size()));
    if (result == ZIP_OK)
        result = zipCloseFileInZip(zip);
    const int closed = zipClose(zip, nullptr);
    if (result != ZIP_OK || closed != ZIP_OK) {
        LogContainerFailure(
            ZipError("the stream cannot be packed", result != ZIP_OK ? result : closed));
        return std::nullopt;
    }
    return std::move(image.bytes);
}

// Replaces the file's contents with the bytes.
void Replace(CFile& file, const std::vector<uint8_t>& bytes)
{
    file.SeekToBegin();
    file.SetLength(0);
    if (!bytes.empty())
        file.Write(bytes.data(), UINT(bytes.size()));
}

} // namespace

CSchematicArchive::CSchematicArchive(CFile* file, bool loading, Failures failures)
    : m_loading(loading), m_outer(file)
{
    if (m_loading && m_outer)
        LoadFrom(*m_outer);
    ReportUnpackFailure(failures);
    OpenArchive();
}

CSchematicArchive::CSchematicArchive(const CString& path) : m_loading(true)
{
    m_unpackFailure = UnpackFirstEntry(unzOpen64(NativePath(path).c_str()), m_memory);
    m_memory.SeekToBegin();
    ReportUnpackFailure(Failures::Logged);
    OpenArchive();
}

std::unique_ptr<CSchematicArchive> CSchematicArchive::CSchematicArchiveFromPath(const CString& path)
{
    return std::unique_ptr<CSchematicArchive>(new CSchematicArchive(path));
}

CSchematicArchive::~CSchematicArchive()
{
    try {
        Close();
    } catch (const std::exception& e) {
        OutputDebugStringA(FormatString("Schematic container: %s\n", e.what()));
    }
}

void CSchematicArchive::ReportUnpackFailure(Failures failures) const
{
    if (failures == Failures::Logged && !m_unpackFailure.empty())
        LogContainerFailure(m_unpackFailure);
}

void CSchematicArchive::OpenArchive()
{
    m_archive = std::make_unique<CArchive>(&m_memory, m_loading ? CArchive::load : CArchive::store,
                                           4096);
}

void CSchematicArchive::LoadFrom(CFile& outer)
{
    const ULONGLONG length = outer.GetLength();
    const ULONGLONG position = outer.GetPosition();
    const ULONGLONG available = length > position ? length - position : 0;
    ZipMemory image;
    if (available > ULONGLONG(UINT32_MAX)) {
        m_unpackFailure = ZipError("the zip is too large", UNZ_BADZIPFILE);
        return;
    }
    image.bytes.resize(size_t(available));
    image.bytes.resize(outer.Read(image.bytes.data(), UINT(available)));
    zlib_filefunc64_def functions = MemoryFunctions(image);
    m_unpackFailure = UnpackFirstEntry(unzOpen2_64(kEntryName, &functions), m_memory);
    m_memory.SeekToBegin();
}

void CSchematicArchive::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_loading) {
        m_archive->Abort();
        m_memory.Close();
        return;
    }
    m_archive->Close();
    std::vector<uint8_t> plain(size_t(m_memory.GetLength()));
    m_memory.SeekToBegin();
    m_memory.Read(plain.data(), UINT(plain.size()));
    m_memory.Close();
    if (!m_outer)
        return;
    Replace(*m_outer, plain);
    std::optional<std::vector<uint8_t>> zipped = PackSingleEntry(plain);
    if (zipped && zipped->size() < plain.size())
        Replace(*m_outer, *zipped);
}
