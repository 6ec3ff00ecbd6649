#pragma once
// Where one registry root is kept, and the locked read-modify-write that lets several
// processes share the settings: every change runs under an exclusive flock on a lock
// file that is never renamed, re-reads the current contents, and replaces the file
// through a temporary file and rename, so a reader never sees half a file and no
// writer drops another's values.
#include "platform/win/RegistryTree.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <string_view>

class RegistryFile {
public:
    // rootName names the file, e.g. "HKEY_CURRENT_USER".
    explicit RegistryFile(std::string_view rootName);

    // The current contents; a missing or unreadable file reads as an empty root.
    RegistryTree Read() const;

    // Runs change on the current contents under the lock. When it answers ERROR_SUCCESS
    // and sets changed, the result is written back. Answers change's result, or
    // ERROR_CANTREAD / ERROR_CANTWRITE when the store cannot be read or written (an
    // existing file that cannot be read is never overwritten).
    using Change = std::function<LONG(RegistryTree& tree, bool& changed)>;
    LONG Update(const Change& change) const;

    // $XDG_CONFIG_HOME/Corvane when XDG_CONFIG_HOME is an absolute path, else
    // ~/.config/Corvane; empty when there is no home folder. Read on every call.
    static std::string Folder();

private:
    std::string m_name;
};
