#pragma once
// The export of a module as a VST 3 product: the module's stream (compressed when the
// settings ask for it) appended with the user libraries to a copy of the plug-in
// template, as the bundle Name.vst3/Contents/<machine>/Name.so. Runs on the editor's UI
// thread with the module inside its engine.
#include "platform/mfc/CString.h"
#include "base/COptions.h"

class CEmbeddedArchiveWriter;
class CInstCustom;
class CMemFile;
class IProgressBar;

// The bundle a build of those settings makes: the settings folder, the name without the
// characters file names may not hold ("noname" when none is left), " (64)" for the
// 64-bit product, ".vst3".
CString Vst3ProductPath(const Vst3ExportSettings& settings, bool is64);
// The library inside a bundle: Contents/x86_64-linux (i386-linux for 32-bit), named as
// the bundle without its ".vst3".
CString Vst3BundleLibraryPath(const CString& bundlePath, bool is64);

// The settings a product is written with: those given, with a class id made from the
// vendor and the name when the given one is all zero.
Vst3ExportSettings ProductSettings(const Vst3ExportSettings& settings);

// The product's stream into file: plain, or zipped when "File Compression" is on. False
// when the progress counter was cancelled while the module was saved.
bool WriteVst3ProductStream(CMemFile& file, CInstCustom& module,
                            const Vst3ExportSettings& settings);

// Adds the files of the module's user-library components that suit a product of the
// bitness to the writer; the others are named in one message.
void AddUserDlls(CInstCustom& module, CEmbeddedArchiveWriter& writer, bool is64 = sizeof(void*) == 8);

// Builds the product at bundlePath from the template of the bitness in the install
// folder. bar, when given, shows the progress of the save. Cancel (through the engine's progress counter) writes no file.
// A failure shows the export's message; either answers false. Nothing is thrown.
bool BuildVst3Plugin(CInstCustom& module, const CString& bundlePath,
                     const Vst3ExportSettings& settings, bool is64, IProgressBar* bar = nullptr);
