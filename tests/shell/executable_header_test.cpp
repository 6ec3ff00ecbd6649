// The executable header as the export writes it and the runtime's start-up checks it.
#include "platform/mfc/CMemFile.h"
#include "shell/ExecutableHeader.h"
#include "shell/SchematicHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// The header, then an empty bitmap pool and a root module's type id, or as many of those
// bytes as keep.
std::vector<BYTE> Schematic(const ExecutableHeader& header, size_t keep = SIZE_MAX)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        header.Save(ar);
        ar << INT(0) << SHORT(1);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

} // namespace

TEST(ExecutableHeader, TheStartUpReadsItsTitleZoomAndModeAndRefusesAShortOne)
{
    ExecutableHeader header;
    header.title = "Synth";
    header.zoom = 2.5f;
    header.triggerLimitMode = 1;
    header.SetOption(ExecutableHeader::kEscapeQuits, true);
    std::vector<BYTE> bytes = Schematic(header);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    const SchematicHead head = ReadSchematicHead(file, SchematicKind::exe);
    EXPECT_EQ(head.fault, "");
    EXPECT_EQ(head.info.m_name, CString("Synth"));
    EXPECT_EQ(head.info.m_zoom, 2.5f);
    EXPECT_EQ(head.info.m_triggerLimitMode, 1);

    for (const size_t keep : {size_t(3), size_t(20)}) {
        SCOPED_TRACE(keep);
        std::vector<BYTE> cut = Schematic(header, keep);
        CMemFile cutFile(cut.data(), UINT(cut.size()));
        EXPECT_EQ(ReadSchematicHead(cutFile, SchematicKind::exe).fault, "the description record is cut short");
    }
    // A title claiming more bytes than there are.
    std::vector<BYTE> lying = {0xFF, 0xFE, 0xFF, 'a', 'b'};
    CMemFile lyingFile(lying.data(), UINT(lying.size()));
    EXPECT_FALSE(ReadSchematicHead(lyingFile, SchematicKind::exe).fault.empty());
}
