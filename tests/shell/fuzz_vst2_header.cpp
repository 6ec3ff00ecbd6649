// Random bytes read as a VST 2 product's schematic: its header, then the head of the body
// the start-up checks. The readers must never crash, read outside the bytes or allocate
// more than they hold; a damaged schematic is a fault, never an exception.
#include "platform/mfc/CMemFile.h"
#include "shell/SchematicHead.h"
#include "shell/Vst2PluginHeader.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load, 4096);
        Vst2PluginHeader header;
        header.Load(ar);
        int32_t id = 0;
        (void)header.UniqueIdValue(id);
        ar.Abort();
    } catch (const CArchiveException&) {
    }
    file.SeekToBegin();
    (void)ReadSchematicHead(file, SchematicKind::vst2);
    return 0;
}
