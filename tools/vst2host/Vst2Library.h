#pragma once
// A VST 2 plug-in library loaded into the process: its entry, which both names it may
// export (VSTPluginMain and main) must give as one function. The library stays loaded
// until the process ends, as hosts keep the plug-ins they use.
#include "platform/vst2/Vst2Abi.h"

#include <string>

class Vst2Library {
public:
    // Throws HostError for a file that does not load, has no entry, or whose two entry
    // names lead to different functions.
    explicit Vst2Library(const std::string& path);

    vst2::EntryProc Entry() const { return m_entry; }
    // Both names were exported (a library may give only the first).
    bool HasBothNames() const { return m_bothNames; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    vst2::EntryProc m_entry = nullptr;
    bool m_bothNames = false;
};
