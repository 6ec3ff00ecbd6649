#pragma once
// The export of a module as an executable product: the executable header, the common
// body every product shares and the window's background, appended with the user
// libraries to a copy of the executable runtime of the bitness. The copy has a name of
// its own for every build, so two builds at once never write into each other's copy, and
// it is removed however the build ends. Runs on the editor's UI thread with the module
// inside its engine.
#include "base/COptions.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"
#include "shell/ExecutableHeader.h"

#include <string>
#include <sys/types.h>

class CInstCustom;
class CMemFile;
class IProgressBar;

// The header a module is exported with: the settings' title and options, the panel's
// size and the zoom of the module's parent view, the number of modules nested in it, the
// inverse of the settings' last flag, the engine's code memory size, Ruby time-out and
// trigger-limit mode.
ExecutableHeader ExecutableHeaderFor(CInstCustom& module, const ExeExportSettings& settings);
// The colour of the first executable-background component in the module, white without
// one.
ExecutableBackground ExecutableBackgroundOf(CInstCustom& module);
// The whole stream of module into ar.
void WriteExecutableStream(CArchive& ar, CInstCustom& module, const ExeExportSettings& settings);
// The product's stream into file: plain, or zipped when "File Compression" is on. False
// when the progress counter was cancelled while the module was saved.
bool WriteExecutableProductStream(CMemFile& file, CInstCustom& module, const ExeExportSettings& settings);
// The product file a build of those settings makes.
CString ExecutableProductPath(const ExeExportSettings& settings, bool is64);

// A build's own copy of a runtime in the product data folder, under a name no other
// build has, with the runtime's file mode; removed when the object goes.
class ExecutableTemplateCopy {
public:
    explicit ExecutableTemplateCopy(const CString& runtime);
    ~ExecutableTemplateCopy();
    ExecutableTemplateCopy(const ExecutableTemplateCopy&) = delete;
    ExecutableTemplateCopy& operator=(const ExecutableTemplateCopy&) = delete;

    // Empty when the runtime could not be copied.
    CString Path() const;

private:
    std::string m_path;
    bool m_copied = false;
};

// Runs compressor, when it is there, over file with the arguments --compress-resources=0
// and the file's path, in the install folder; what it prints and how it ends are ignored.
void CompressRuntimeCopy(const CString& compressor, const CString& file);
// Starts a built product in its folder without waiting; the child reaper collects it.
// The pid, or -1 when it did not start.
pid_t OpenExecutableProduct(const CString& product);

// Builds the product at path from the runtime of the bitness in the install folder. bar,
// when given, shows the progress of the save. Cancel writes no file; a failure shows
// "Couldn't create Executable!"; either answers false. Nothing is thrown.
bool BuildExecutable(CInstCustom& module, const CString& path, const ExeExportSettings& settings, bool is64,
                     IProgressBar* bar = nullptr);
