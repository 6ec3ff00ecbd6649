/*
 * Pulls a block, a path, a rate and a format when the save input fires, and writes the samples to
 * a WAV file. Save gives up with false at the first step that fails, and its result picks which of
 * the two outputs fires. The samples pass straight from the block to the writer, with no copy kept
 * here.
 */
#include "components/system/waves/CInstWaveSave.h"

#include "base/Files.h"
#include "components/system/waves/CWaveFileWriter.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMemBlock.h"

namespace {

enum Input : int16_t { inMem, inSave, inFile, inRate, inFormat };
enum Output : int16_t { outSaved, outFailed };

struct FormatName {
    const char* text;
    int code;
};
// Compared exactly, case included; any other text is 16-bit (code 1).
constexpr FormatName kFormatNames[] = {
    {"float32", 4}, {"int24", 2}, {"int32", 3}, {"int8", 0},
};

int FormatCode(const CString& text)
{
    for (const FormatName& name : kFormatNames)
        if (text == name.text)
            return name.code;
    return 1;
}

int LastSeparator(const CString& path)
{
    // Searches from the end and takes either kind of separator: in "C:\a/b.wav" the answer is 4.
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (path[i] == '\\' || path[i] == '/')
            return i;
    return -1;
}

} // namespace

void CInstWaveSave::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != inSave)
        return;
    // Save runs while the output is being chosen, so the writer is closed before a consumer hears
    // of the result.
    if (CConnectorOut* out = GetOutputConnector(Save(id) ? outSaved : outFailed))
        out->L2R_TriggerId(NextTriggerId());
}

bool CInstWaveSave::Save(CallId id)
{
    CConnectorIn* mem = GetInputConnector(inMem);
    CMemBlock* block = mem ? mem->R2L_GetMem(id) : nullptr;
    if (!block)
        return false;
    CConnectorIn* file = GetInputConnector(inFile);
    const CString text = file ? file->R2L_GetString(id) : CString();
    const int separator = LastSeparator(text);
    // A bare file name has no folder to write to and fails.
    if (separator < 0)
        return false;
    // "D:\out\kick.aif" gives the folder "D:\out" and the name "kick", and is written as
    // "D:\out\kick.wav".
    const CString folder = text.Left(separator);
    CreateFolderTree(folder);
    // This test decides, not the outcome of the creation, so a folder that was already there
    // passes.
    if (!FolderExists(folder))
        return false;
    CString name = GetPathFileName(text);
    CutFileExtension(name);
    if (name.IsEmpty())
        return false;
    CConnectorIn* rate = GetInputConnector(inRate);
    CConnectorIn* format = GetInputConnector(inFormat);
    CWaveFileWriter writer;
    if (!writer.Open(folder + "\\" + name + ".wav", FormatCode(format ? format->R2L_GetString(id) : CString()),
                     rate ? rate->R2L_GetInt(id) : 0, block->GetChannels()))
        return false;
    // A block of no samples still makes the file (an empty data chunk) but fails.
    const bool written = writer.Write(reinterpret_cast<const float*>(block->GetData()),
                                      uint32_t(block->GetSize()) / sizeof(float));
    // Close stands first so that it also runs after a failed write; the other way round, && would
    // skip it.
    return writer.Close() && written;
}
