#include "shell/FileHeaderList.h"

#include "base/Files.h"
#include "base/StringUtils.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "shell/CSchematicArchive.h"

#include <exception>
#include <memory>

namespace {

constexpr int kFirstVersionWithList = 136;
constexpr int kVersionOffset = 5000;
// A name's length byte and the kind: the least an entry takes.
constexpr ULONGLONG kLeastEntryBytes = 1 + 4;

std::vector<CString> ReadList(CArchive& ar)
{
    WORD stored = 0;
    ar >> stored;
    const int version = stored > kVersionOffset ? stored - kVersionOffset : stored;
    if (version < kFirstVersionWithList)
        return {};
    INT count = 0;
    ar >> count;
    if (count <= 0)
        return {};
    ar.CheckCountFits(ULONGLONG(count), kLeastEntryBytes);
    std::vector<CString> list;
    list.reserve(size_t(count));
    for (INT i = 0; i < count; ++i) {
        CString name;
        INT kind = 0;
        ar >> name >> kind;
        CString entry = FormatString("%s,%d", name.GetString(), kind);
        if (kind == 1) {
            INT seconds = 0;
            ar >> seconds;
            entry += FormatString(",%d", seconds);
        }
        list.push_back(entry);
    }
    return list;
}

std::vector<CString> ReadPlain(const CString& path)
{
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return {};
    CArchive ar(&file, CArchive::load, 4096);
    return ReadList(ar);
}

std::vector<CString> ReadZipped(const CString& path)
{
    std::unique_ptr<CSchematicArchive> container = CSchematicArchive::CSchematicArchiveFromPath(path);
    return ReadList(container->GetArchive());
}

} // namespace

std::vector<CString> ReadFileHeaderList(const CString& path) noexcept
{
    try {
        if (!FileExists(path))
            return {};
        return IsZipFile(path) ? ReadZipped(path) : ReadPlain(path);
    } catch (...) {
        return {};
    }
}
