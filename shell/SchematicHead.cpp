#include "shell/SchematicHead.h"

#include "platform/mfc/CArchive.h"
#include "shell/CSchematicArchive.h"
#include "shell/ExecutableHeader.h"
#include "shell/Vst2PluginHeader.h"
#include "base/Files.h"
#include "base/StringUtils.h"

#include <algorithm>
#include <vector>

namespace {

// How far the head was read, which says what a stream that ends there lacks.
enum class Stage { Record, Settings, BitmapPool, Root };

constexpr const char* kEndsIn[] = {
    "the description record is cut short",
    "the schematic ends right after its description record",
    "the schematic's bitmap pool is damaged",
    "the schematic ends before its root module",
};

// A byte of the Windows-1252 code page that shows as a character: no control character
// and none of the five bytes the code page leaves undefined.
bool IsPrintable(unsigned char c)
{
    switch (c) {
    case 0x7F: case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D:
        return false;
    default:
        return c >= 0x20;
    }
}

bool IsText(const CString& text)
{
    const char* chars = text.GetString();
    return std::all_of(chars, chars + text.GetLength(),
                       [](char c) { return IsPrintable(static_cast<unsigned char>(c)); });
}

// The first of the texts a host shows that is not text, by its name; null when all are.
const char* FieldThatIsNotText(const CPluginInfo& info)
{
    const struct {
        const char* name;
        const CString& text;
    } fields[] = {
        {"name", info.m_name},
        {"vendor", info.m_vendor},
        {"e-mail", info.m_email},
        {"URL", info.m_url},
    };
    for (const auto& field : fields) {
        if (!IsText(field.text))
            return field.name;
    }
    return nullptr;
}

// Steps over the pool's images without decoding them: a count, then each image's length
// and bytes.
void SkipBitmapPool(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), sizeof(UINT));
    std::vector<BYTE> scratch(64 * 1024);
    for (INT i = 0; i < count; ++i) {
        UINT length = 0;
        ar >> length;
        ar.CheckCountFits(length, 1);
        while (length > 0) {
            const UINT n = std::min(length, UINT(scratch.size()));
            ar.Read(scratch.data(), n);
            length -= n;
        }
    }
}

// The VST 2 header holds the load settings itself.
void ReadVst2Record(CArchive& ar, CPluginInfo& info)
{
    Vst2PluginHeader header;
    header.Load(ar);
    info.m_name = header.effectName;
    info.m_vendor = header.vendorName;
    info.m_version = header.vendorVersion;
    info.m_zoom = header.zoom;
    info.m_triggerLimitMode = header.triggerLimitMode;
}

void ReadExecutableRecord(CArchive& ar, CPluginInfo& info)
{
    ExecutableHeader header;
    header.Load(ar);
    info.m_name = header.title;
    info.m_zoom = header.zoom;
    info.m_triggerLimitMode = header.triggerLimitMode;
}

void ReadHead(CArchive& ar, SchematicHead& head, Stage& stage, SchematicKind kind)
{
    stage = Stage::Record;
    if (kind == SchematicKind::vst2)
        ReadVst2Record(ar, head.info);
    else if (kind == SchematicKind::exe)
        ReadExecutableRecord(ar, head.info);
    else
        head.info.Load(ar);
    if (const char* field = FieldThatIsNotText(head.info)) {
        head.fault = FormatString("the description record's %s is not text", field).GetString();
        return;
    }
    stage = Stage::Settings;
    if (kind == SchematicKind::vst3) {
        BYTE noWaveTableFiles = 0;
        INT codeMemory = 0, rubyTimeout = 0;
        ar >> noWaveTableFiles >> codeMemory >> rubyTimeout;
    }
    stage = Stage::BitmapPool;
    SkipBitmapPool(ar);
    stage = Stage::Root;
    SHORT rootType = 0;
    ar >> rootType;
}

void ReadHeadFrom(CMemFile& schematic, SchematicHead& head, Stage& stage, SchematicKind kind)
{
    const bool zipped = IsZipStream(&schematic);
    schematic.SeekToBegin();
    if (!zipped) {
        CArchive ar(&schematic, CArchive::load, 4096);
        ReadHead(ar, head, stage, kind);
        ar.Abort();
        return;
    }
    CSchematicArchive container(&schematic, true, CSchematicArchive::Failures::Kept);
    if (!container.UnpackFailure().empty())
        head.fault = "the schematic's container cannot be unpacked: " + container.UnpackFailure();
    else
        ReadHead(container.GetArchive(), head, stage, kind);
    container.Close();
}

} // namespace

SchematicHead ReadSchematicHead(CMemFile& schematic, SchematicKind kind) noexcept
{
    SchematicHead head;
    Stage stage = Stage::Record;
    try {
        ReadHeadFrom(schematic, head, stage, kind);
    } catch (const CArchiveException&) {
        head.fault = kEndsIn[int(stage)];
    } catch (const std::exception& e) {
        head.fault = std::string("the schematic cannot be read: ") + e.what();
    } catch (...) {
        head.fault = "the schematic cannot be read";
    }
    schematic.SeekToBegin(); // seeking a memory file to its start cannot fail
    return head;
}
