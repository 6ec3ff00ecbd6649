#pragma once
// What the exports of every product kind share: the engine's export flag for the save,
// the stream written plain or zipped, and the build run with its progress, cancel and
// failure message.
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CArchive.h"

#include <filesystem>
#include <functional>

class CEmbeddedArchiveWriter;

class CFile;
class CMemFile;
class CInstCustom;
class ExportProgress;
class IProgressBar;

// The engine's export flag for the duration of a product's save: code components store
// their images without their texts.
class ExportingScope {
public:
    explicit ExportingScope(CSynth* synth) : m_registry(synth ? synth->GetRegistry() : nullptr)
    {
        if (m_registry) {
            m_before = m_registry->m_exporting;
            m_registry->m_exporting = true;
        }
    }
    ~ExportingScope()
    {
        if (m_registry)
            m_registry->m_exporting = m_before;
    }
    ExportingScope(const ExportingScope&) = delete;
    ExportingScope& operator=(const ExportingScope&) = delete;

private:
    CEngineRegistry* m_registry;
    bool m_before = false;
};

// Appends the stream as "mod.cvx" (and the module's user libraries for that bitness when
// userLibraries is set) to a copy of the template written at product, making the
// product's folder first; false, with the folders it made removed, when that fails.
// addEntries, when given, adds the product's further entries before the writer writes.
bool WriteProductFile(const std::filesystem::path& product, const CString& templatePath, CMemFile& stream,
                      CInstCustom& module, bool userLibraries, bool is64,
                      const std::function<void(CEmbeddedArchiveWriter&)>& addEntries = {});

// The stream that write puts into the archive, into file: zipped when "File
// Compression" is on, plain otherwise; with the export flag set.
void WriteProductStream(CFile& file, CInstCustom& module, const std::function<void(CArchive&)>& write);

// The texts of a build: its progress window's title and its failure message, each a
// string resource with the text used when the resource has none.
struct ProductBuildTexts {
    unsigned title;
    const char* titleFallback;
    unsigned failed;
    const char* failedFallback;
};

// A build: writeProduct under a progress counter of the module's engine shown on bar, or
// on a progress window of the build's title when no bar is given; nothing thrown. A
// failure that was not a cancel shows the failure message with an exclamation mark;
// either answers false.
bool RunProductBuild(CInstCustom& module, IProgressBar* bar, const ProductBuildTexts& texts,
                     const std::function<bool(ExportProgress&)>& writeProduct);
