#pragma once
// The schematic the editor program shows: read from a schematic container (the VST 3
// product stream in its container, what Save writes) or from a product (a VST 3 bundle or
// its library, a VST 2 library) into the top module of an engine, and saved back as a
// container. A schematic that does not read leaves nothing behind; a save writes a
// temporary file and renames it, so a failed save changes no file.
#include "shell/CEmbeddedArchiveReader.h"
#include "shell/CPluginInfo.h"

#include <string>

class CInstCustom;
class CSynth;

class EditorDocument {
public:
    // Throws EditorExit (file) naming the file and the reason.
    // The root module goes into the engine's top module and becomes the viewed module.
    void Load(const std::string& path, CSynth& synth);
    void Save(const std::string& path) const;
    CInstCustom* Root() const { return m_root; }

private:
    CInstCustom* m_root = nullptr; // owned by the engine's top module
    CPluginInfo m_info;
    bool m_noWaveTableFiles = false;
    int32_t m_codeMemorySize = 0;
    int32_t m_rubyTimeout = 0;
    // A product's libraries, which its components may use while the schematic is open.
    EmbeddedLibraries m_libraries;
};
