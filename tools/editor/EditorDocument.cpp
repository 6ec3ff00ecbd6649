/*
 * Turns a path into a loaded schematic and writes it back. Load reads the whole file, takes the
 * schematic out of it when the bytes are an ELF library or uses them directly otherwise, settles
 * which of two record layouts opens the stream, and then reads the record and the common body in
 * one pass. The record's values stay in members, which Save writes out again in the VST 3 layout,
 * whichever layout was read. Failures on these paths leave as EditorExit with the file code.
 */
#include "tools/editor/EditorDocument.h"

#include "base/COptions.h"
#include "base/Files.h"
#include "codegen/asm/image/WaveTables.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/SchematicLoad.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CSchematicArchive.h"
#include "shell/SchematicHead.h"
#include "shell/Vst2PluginHeader.h"
#include "toolbox/export/Vst3StreamWriter.h"
#include "tools/editor/EditorExit.h"
#include "tools/hostcommon/HostFiles.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The file version every product stream is read at.
constexpr int16_t kProductFileVersion = 157;

[[noreturn]] void Unreadable(const std::string& path, const std::string& why)
{
    // The file code and the path in front of the reason are added here, so callers pass the bare
    // reason.
    throw EditorExit(kEditorExitFile, path + ": " + why);
}

bool IsElf(const std::vector<uint8_t>& bytes)
{
    // The size test comes first, so an empty or very short file is not indexed past its end.
    return bytes.size() >= 4 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' && bytes[3] == 'F';
}

// The library of a VST 3 bundle; the path itself otherwise.
std::string LibraryOf(const std::string& path, bool& inBundle)
{
    const fs::path p(path);
    // With an error code a missing path answers false instead of throwing; the failure then
    // surfaces when Load reads the file.
    std::error_code error;
    if (fs::is_directory(p, error)) {
        inBundle = true;
        // A path ending in a slash has an empty filename, so the bundle's name comes from the
        // parent: both "/p/Foo.vst3" and "/p/Foo.vst3/" give "Foo.vst3".
        const fs::path name = p.filename().empty() ? p.parent_path().filename() : p.filename();
#if defined(__i386__)
        // The folder follows the architecture this program is built for, not what the bundle
        // happens to hold.
        const char* machine = "i386-linux";
#else
        const char* machine = "x86_64-linux";
#endif
        // On a 64-bit build "/p/Foo.vst3" becomes "/p/Foo.vst3/Contents/x86_64-linux/Foo.so"; the
        // stem drops the bundle's extension.
        return (p / "Contents" / machine / name.stem()).string() + ".so";
    }
    // A library named directly counts as bundled when the folder two levels up is Contents, as in
    // "Foo.vst3/Contents/x86_64-linux/Foo.so". This steers only the first guess at the record's
    // kind.
    inBundle = p.parent_path().parent_path().filename() == "Contents";
    return path;
}

// The product's schematic and the record that opens it; the other kind is tried when the
// one its path suggests does not read.
std::unique_ptr<CMemFile> ProductSchematic(const std::string& library, bool inBundle, SchematicKind& kind,
                                           EmbeddedLibraries& libraries)
{
    CEmbeddedArchiveReader reader(library.c_str());
    if (reader.Fault())
        Unreadable(library, reader.Fault());
    if (reader.MemoryFiles().empty())
        Unreadable(library, "the product holds no schematic");
    // Only the first memory file is used. It is moved out because the reader ends with this
    // function while the schematic goes on to the caller.
    std::unique_ptr<CMemFile> schematic = std::move(reader.MemoryFiles().front());
    const SchematicKind first = inBundle ? SchematicKind::vst3 : SchematicKind::vst2;
    const SchematicKind second = inBundle ? SchematicKind::vst2 : SchematicKind::vst3;
    // The suggested kind wins whenever it reads; the other is tried only after a fault. If both
    // fail, the message carries the first kind's fault, since that is the one the path pointed to.
    SchematicHead head = ReadSchematicHead(*schematic, first);
    kind = first;
    if (!head.fault.empty() && ReadSchematicHead(*schematic, second).fault.empty())
        kind = second;
    else if (!head.fault.empty())
        Unreadable(library, head.fault);
    // Load passes its member here, so the libraries outlive the reader and are still there when
    // the registry copies them.
    libraries = std::move(reader.Libraries());
    return schematic;
}

// Runs read over the schematic's stream, unpacking its container when it is one.
void ReadStream(CMemFile& file, const std::function<void(CArchive&)>& read)
{
    file.SeekToBegin();
    const bool zipped = IsZipStream(&file);
    // The container test works on the same file object, so the position is put back to the start
    // before the real reading, whatever the test consumed.
    file.SeekToBegin();
    if (zipped) {
        CSchematicArchive container(&file, true, CSchematicArchive::Failures::Kept);
        // The archive belongs to the container, so the callback has to finish before the container
        // goes out of scope.
        read(container.GetArchive());
        return;
    }
    CArchive ar(&file, CArchive::load, 4096);
    read(ar);
}

} // namespace

void EditorDocument::Load(const std::string& path, CSynth& synth)
{
    bool inBundle = false;
    const std::string file = LibraryOf(path, inBundle);
    std::vector<uint8_t> bytes;
    try {
        // The library is what gets read, but a failure names the path the user gave.
        bytes = ReadFileBytes(file);
    } catch (const HostError&) {
        Unreadable(path, "cannot be read");
    }
    SchematicKind kind = SchematicKind::vst3;
    std::unique_ptr<CMemFile> schematic;
    // The content decides here, not the file's extension: whatever is not ELF is taken as a stored
    // container with a VST 3 record.
    if (IsElf(bytes)) {
        schematic = ProductSchematic(file, inBundle, kind, m_libraries);
    } else {
        schematic = std::make_unique<CMemFile>(1024);
        schematic->Write(bytes.data(), UINT(bytes.size()));
        // The head is checked before the engine is touched, so a file of another sort is refused
        // without side effects on it.
        const SchematicHead head = ReadSchematicHead(*schematic, SchematicKind::vst3);
        if (!head.fault.empty())
            Unreadable(path, head.fault);
    }

    // The VST 2 header gives the record what it holds of it; read before the stream,
    // which reads the same file.
    if (kind == SchematicKind::vst2)
        m_info = ReadSchematicHead(*schematic, SchematicKind::vst2).info;
    // Three kinds of failure end up in this text: what LoadSchematic reports, a null root without
    // a report, and an exception from any read.
    CString error;
    try {
        ReadStream(*schematic, [&](CArchive& ar) {
            if (kind == SchematicKind::vst3) {
                // The order and widths of these reads mirror the writes in Save: the info, one
                // byte, then the two 32-bit values. Change both together or saved files stop
                // loading.
                m_info.Load(ar);
                BYTE noCache = 0;
                ar >> noCache >> m_codeMemorySize >> m_rubyTimeout;
                m_noWaveTableFiles = noCache != 0;
            } else {
                // This layout has a header of its own; its three settings go into the same
                // members, so the code below does not depend on the kind.
                Vst2PluginHeader header;
                header.Load(ar);
                m_noWaveTableFiles = header.noWaveTableFiles;
                m_codeMemorySize = header.codeMemorySize;
                m_rubyTimeout = header.rubyTimeout;
            }
            // The document's settings are in force before the bitmaps and modules are read, so
            // they already apply while LoadSchematic runs.
            SetNoWaveTableFiles(m_noWaveTableFiles);
            SetMaxCodeSize(m_codeMemorySize);
            GetOptions().rubyTimeout = m_rubyTimeout;
            // A stored zoom of zero or less is ignored and the top module keeps the one it has.
            if (m_info.m_zoom > 0)
                synth.GetTopModule()->SetZoom(m_info.m_zoom);
            synth.GetBitmapPool().Load(ar);
            synth.GetRegistry()->CopyEmbeddedLibraries(m_libraries.byName);
            SchematicLoadSettings settings;
            settings.baseFolder = fs::path(file).parent_path().string().c_str();
            settings.triggerLimitMode = m_info.m_triggerLimitMode;
            settings.rootInTopModule = true;
            // The bitmap pool was read from the same archive just before, so the stream now stands
            // at the schematic; these two reads cannot change places.
            m_root = LoadSchematic(synth, ar, kProductFileVersion, settings, &error);
            if (!m_root && error.IsEmpty())
                error = "the schematic does not read";
        });
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A root that came with an error text is refused too. Clearing the pointer makes Root() answer
    // null and Save refuse.
    if (!error.IsEmpty() || !m_root) {
        m_root = nullptr;
        Unreadable(path, error.IsEmpty() ? "the schematic does not read" : error.GetString());
    }
    // The viewed module changes only once the load has succeeded.
    synth.SetViewedModule(m_root);
}

void EditorDocument::Save(const std::string& path) const
{
    if (!m_root)
        throw EditorExit(kEditorExitFile, path + ": there is no schematic to save");
    CInstCustom& root = *m_root;
    CInstCustom* parent = root.GetParent();
    // The stream is built in memory first, so an error while storing leaves the target file
    // untouched.
    CMemFile memory(1 << 16);
    try {
        CSchematicArchive container(&memory, false);
        CArchive& ar = container.GetArchive();
        // Save is const and the zoom differs only in what is stored, so it is set on a copy and
        // m_info keeps its loaded value.
        CPluginInfo info = m_info;
        // The panel keeps the zoom of the module it is shown in, as an export does.
        info.m_zoom = parent ? parent->GetZoom() : root.GetZoom();
        info.Save(ar);
        ar << BYTE(m_noWaveTableFiles ? 1 : 0) << m_codeMemorySize << m_rubyTimeout;
        WriteCommonBody(ar, root);
        // Closing completes the container, so it comes before the memory is measured and copied.
        // It stands inside the try so that an error in closing is reported as well.
        container.Close();
    } catch (const std::exception& e) {
        throw EditorExit(kEditorExitFile, path + ": the schematic could not be stored (" + e.what() + ")");
    }
    std::vector<uint8_t> bytes(size_t(memory.GetLength()));
    memory.SeekToBegin();
    if (!bytes.empty())
        memory.Read(bytes.data(), UINT(bytes.size()));
    try {
        WriteFileBytesAtomically(path, bytes);
    } catch (const HostError& e) {
        throw EditorExit(kEditorExitFile, e.what());
    }
}
