/*
 * Turns a trigger on input 6 into a program change that loads a file. ReadPresetFile gathers the
 * bytes without taking a lock; Load then opens a ProgramChangeScope, takes the engine lock inside
 * it, lets LoadBytes check versions and apply the chunk, and reselects a program. The output
 * triggers fire after the lock is released but before the scope ends. An unreadable file goes the
 * same way as an empty byte vector, so the program change and its triggers run for it too.
 */
#include "shell/presets/CInstPresetLoad.h"

#include "engine/protocol/services/EngineLock.h"
#include "base/FileDescriptor.h"
#include "base/StringUtils.h"
#include "platform/mfc/CMemFile.h"
#include "shell/presets/PresetFileHeader.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The header and the chunk it announces, read before anything changes. A short file, a
// chunk length beyond the file or beyond 2^31 - 1 gives nothing, and nothing larger than
// the file is allocated.
std::optional<std::vector<uint8_t>> ReadPresetFile(const CString& path, bool programFile)
{
    FileDescriptor fd(open(path.GetString(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // Asked of the open descriptor, so the size belongs to the file being read even if the path is
    // replaced meanwhile.
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const size_t headerLength = preset_file::HeaderLength(programFile);
    const uint64_t fileSize = uint64_t(info.st_size);
    if (fileSize < headerLength)
        return std::nullopt;
    std::vector<uint8_t> bytes(headerLength);
    if (ReadFully(fd.Get(), bytes.data(), headerLength) != ssize_t(headerLength))
        return std::nullopt;
    // Big-endian, in the header's last four bytes: 00 00 01 2C gives 300. The casts come before
    // the shifts, since shifting a promoted int by 24 could reach its sign bit.
    const uint32_t chunkLength = uint32_t(bytes[headerLength - 4]) << 24 |
                                 uint32_t(bytes[headerLength - 3]) << 16 |
                                 uint32_t(bytes[headerLength - 2]) << 8 | bytes[headerLength - 1];
    if (chunkLength > preset_file::kMaxChunkLength || chunkLength > fileSize - headerLength)
        return std::nullopt;
    bytes.resize(headerLength + chunkLength);
    if (ReadFully(fd.Get(), bytes.data() + headerLength, chunkLength) != ssize_t(chunkLength))
        return std::nullopt;
    return bytes;
}

bool Inside(uint32_t version, const CInstPresetLoad::Window& window)
{
    // Widened so that a version of 0x80000000 or more stays positive and lies above the default
    // upper bound.
    return int64_t(version) >= window.low && int64_t(version) <= window.high;
}

} // namespace

void CInstPresetLoad::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 6)
        return;
    const CString path = InputText(0);
    const bool programFile = InputBoolean(2);
    const CString pluginId = InputText(3);
    const Window window = AcceptedVersions();
    const int options = InputInt(1);
    std::optional<std::vector<uint8_t>> bytes;
    try {
        // The disk is read before the program change, so that a slow disk does not keep
        // the engine muted or its lock held.
        bytes = ReadPresetFile(path, programFile);
    } catch (...) {
        bytes.reset();
    }
    try {
        Load(bytes ? *bytes : std::vector<uint8_t>(), programFile, pluginId, window, options);
    } catch (...) {
        // What the triggers after the load ran into stays inside the component.
    }
}

void CInstPresetLoad::Load(const std::vector<uint8_t>& bytes, bool programFile,
                           const CString& pluginId, const Window& window, int options)
{
    bool loaded = false;
    ProgramChangeScope change(GetSynth(), ChangeOptionsFrom(options, true, true));
    {
        EngineLockScope lock;
        m_text.Empty();
        // Made in one expression: a reset in a handler reads, to GCC's size optimiser, as
        // a test of a flag that may be uninitialised (-Wmaybe-uninitialized).
        const std::optional<int32_t> program = [&]() -> std::optional<int32_t> {
            try {
                return LoadBytes(bytes, programFile, pluginId, window);
            } catch (...) {
                return std::nullopt;
            }
        }();
        loaded = program.has_value();
        // A bank file naming program 5 selects 5; a program file (-1) and a refused file both fall
        // back to FirstCurrentProgram.
        const int32_t select = program && *program >= 0 ? *program : FirstCurrentProgram();
        ReselectProgram(select, change);
    }
    Fire(1);
    // The version goes out before the loaded trigger, so whatever reacts to output 2 finds names
    // and version already announced.
    if (loaded) {
        Fire(4);
        Fire(2);
    } else {
        Fire(3);
    }
}

std::optional<int32_t> CInstPresetLoad::LoadBytes(const std::vector<uint8_t>& bytes,
                                                  bool programFile, const CString& pluginId,
                                                  const Window& window)
{
    const std::optional<preset_file::Header> header =
        preset_file::ReadHeader(bytes.data(), bytes.size(), programFile, pluginId);
    const size_t headerLength = preset_file::HeaderLength(programFile);
    if (!header || header->chunkLength > bytes.size() - headerLength ||
        !Inside(header->version, window))
        return std::nullopt;
    uint32_t version = header->version;
    const BYTE* chunk = bytes.data() + headerLength;
    size_t length = header->chunkLength;
    size_t versionHeader = 0;
    uint32_t chunkVersion = 0;
    // A version inside the chunk overrides the file header's and must pass the window too: with 2
    // to 5 accepted, header 3 and chunk 7 is refused.
    if (ReadChunkVersionHeader(chunk, length, chunkVersion, versionHeader)) {
        if (!Inside(chunkVersion, window))
            return std::nullopt;
        version = chunkVersion;
    }
    CMemFile file(const_cast<BYTE*>(chunk) + versionHeader, UINT(length - versionHeader));
    CArchive ar(&file, CArchive::load, 4096);
    std::vector<CString> names;
    const int32_t current = LoadChunk(ar, names, programFile);
    ar.Abort();
    // Tested before the return below, where -1 means a program file rather than a failure.
    if (current < 0)
        return std::nullopt;
    m_text.Empty();
    JoinStrings(names, m_text, "\r\n", false);
    m_version = int32_t(version);
    return programFile ? -1 : current;
}

CInstPresetLoad::Window CInstPresetLoad::AcceptedVersions()
{
    Window window;
    window.low = std::max(InputInt(4), 0);
    // An unlinked input 5 sets no upper limit, and a limit below the lowest is raised to it: 8 and
    // 3 accept version 8 alone.
    window.high = InputLinked(5) ? std::max<int64_t>(window.low, InputInt(5)) : int64_t(INT_MAX);
    return window;
}

int CInstPresetLoad::R2L_GetInt(CallId, int16_t output)
{
    return output == 4 ? m_version : 0;
}
