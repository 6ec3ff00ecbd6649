/*
 * Writes the presets' stored values as a program or bank file when input 5 is triggered. BuildFile
 * packs chunk and header in memory, Save puts the result on disk in one commit, and a failure in
 * either, thrown or returned, ends in the trigger on output 2.
 */
#include "shell/presets/CInstPresetSave.h"

#include "engine/protocol/services/EngineLock.h"
#include "base/CReplacingFile.h"
#include "base/Files.h"
#include "base/StringUtils.h"
#include "platform/mfc/CMemFile.h"
#include "shell/presets/PresetFileHeader.h"

#include <algorithm>
#include <cstdlib>

void CInstPresetSave::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 5)
        return;
    bool saved = false;
    try {
        saved = Save();
    } catch (...) {
        saved = false;
    }
    Fire(saved ? 1 : 2);
}

bool CInstPresetSave::Save()
{
    const CString path = InputText(0);
    // Built before the folders are made, so a failure here leaves the disk as it was.
    const std::vector<uint8_t> bytes =
        BuildFile(InputText(1), InputBoolean(2), InputText(3), InputInt(4));
    CreateFolderTree(GetPathFolder(path));
    CReplacingFile file;
    return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

std::vector<uint8_t> CInstPresetSave::BuildFile(const CString& namesText, bool programFile,
                                                const CString& pluginId, int version)
{
    const uint32_t written = uint32_t(std::max(version, 0));
    std::vector<CString> names;
    SplitString(namesText, names, ",", true, true);
    CMemFile memory(1024);
    int32_t programs = 0;
    {
        CArchive ar(&memory, CArchive::store, 4096);
        WriteChunkVersionHeader(ar, int32_t(written));
        {
            // Host automation writes the stored values on the audio thread.
            EngineLockScope lock;
            programs = SaveChunk(ar, names, programFile, false);
        }
        // Flushes the buffered bytes, which the length below has to include.
        ar.Close();
    }
    const size_t length = size_t(memory.GetLength());
    BYTE* chunk = memory.Detach();
    // Written after the chunk because the header states its length and program count.
    std::vector<uint8_t> bytes = preset_file::WriteHeader(
        programFile, pluginId, written, programs, names.empty() ? CString() : names[0],
        uint32_t(length));
    bytes.insert(bytes.end(), chunk, chunk + length);
    free(chunk);
    return bytes;
}
