#pragma once
// The process-wide state every plug-in instance shares, and the start-up that fills it:
// the schematic memory file and the libraries of the archive appended to the library's
// own file, the run mode and the description record. Everything here is done once per
// process on the host's loading thread and lives until the process ends; instances only
// read it.
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveReader.h"
#include "shell/CPluginInfo.h"
#include "shell/SchematicHead.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// A start-up that cannot go on ("File corrupted!").
class CPluginStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The schematic entry of the archive; null until the archive has been read.
CMemFile* GetSchematicMemoryFile();
// The libraries of the archive by entry name; a null module is a library that could not
// be loaded. Every engine copies the map.
const std::map<CString, MemoryDllModule*>& GetEmbeddedLibraryMap();
// The bytes of an archive entry that is neither schematic nor library; null without one.
const std::vector<uint8_t>* GetEmbeddedEntry(const CString& name);
// The description record read from the schematic (its defaults until then).
CPluginInfo& GetPluginInfo();
// In-process tests: the schematic that new instances read and its record, in place of
// an archive's. Not for the deliverable's own use.
void InstallSchematicForTesting(std::unique_ptr<CMemFile> schematic, const CPluginInfo& info);

// Once per process: pins the library file in the process, reads the archive at the end
// of the file named by the module path and keeps its first schematic entry and its
// libraries, once the archive and the head of that schematic (with its description
// record) have been found intact. Throws CPluginStartupError("File corrupted! (why)")
// otherwise, keeping nothing.
void LoadEmbeddedArchive(SchematicKind kind = SchematicKind::vst3);
// Sets the run mode (on every call); the first time, also makes the record read from the
// schematic the process-wide one and starts the interpreter and drawing services.
void InitPluginGlobals(int32_t runMode);
// The library's start-up: LoadEmbeddedArchive (the VST 2 header opens the schematic in
// run mode 2, the executable header in run mode 1), then InitPluginGlobals. Never throws: a
// failure goes to the debug log and answers false.
bool RunPluginStartup(int32_t runMode) noexcept;
