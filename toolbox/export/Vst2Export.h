#pragma once
// The export of a module as a VST 2 product: the VST 2 plug-in header, then the common
// body every product shares, appended with the user libraries to a copy of the VST 2
// runtime as Name.so (" (64)" in the name of the 64-bit product). Runs on the editor's UI
// thread with the module inside its engine.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"
#include "base/COptions.h"

#include <ctime>

class CInstCustom;
class CMemFile;
class IProgressBar;
struct Vst2PluginHeader;

// The header a module is exported with: the counts of its preset storage (0 and 0
// without one), the settings' id, kind, name, vendor and version, the parent's zoom, the
// UTC date of now, the engine's code memory size, Ruby time-out and trigger-limit mode.
Vst2PluginHeader Vst2HeaderFor(CInstCustom& module, const Vst2ExportSettings& settings,
                               std::time_t now);
// The whole stream of module into ar.
void WriteVst2Stream(CArchive& ar, CInstCustom& module, const Vst2ExportSettings& settings);
// The product's stream into file: plain, or zipped when "File Compression" is on. False
// when the progress counter was cancelled while the module was saved.
bool WriteVst2ProductStream(CMemFile& file, CInstCustom& module,
                            const Vst2ExportSettings& settings);
// The product file a build of those settings makes.
CString Vst2ProductPath(const Vst2ExportSettings& settings, bool is64);
// Builds the product at path from the runtime of the bitness in the install folder. bar,
// when given, shows the progress of the save. Cancel writes no file; a failure shows the
// export's message; either answers false. Nothing is thrown.
bool BuildVst2Plugin(CInstCustom& module, const CString& path, const Vst2ExportSettings& settings,
                     bool is64, IProgressBar* bar = nullptr);
