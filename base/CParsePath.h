#pragma once
// A path text split into drive, folder, file name and extension (and, on request, a
// trailing argument list), rebuilt from its parts, and resolved against a base folder.
// '/' and '\' both separate; the folder part is kept with '\'. A path whose folder part
// begins with a separator is absolute (so is every Linux absolute path); a bare file
// name has no folder and is not relative either. A text beyond the working limits (259
// characters, or a part of 256 or more) gives empty parts: nothing then names a file,
// rather than a cut path naming another one.
#include "platform/mfc/CString.h"

#include <vector>

class CParsePath {
public:
    class CArgument {
    public:
        virtual ~CArgument() = default;
        char m_switch = '/';
        CString m_name;
        CString m_value;
    };

    CParsePath() = default;
    CParsePath(const CString& text, bool asFolder = false, bool withArguments = false);
    virtual ~CParsePath() = default;

    void SetPath(const CString& text, bool asFolder = false, bool withArguments = false);
    // unchanged: the text as given; else drive + folder + file name.
    CString GetPath(bool unchanged = false) const;
    CString GetFolder() const { return m_drive + m_folder; }
    CString GetDrive() const { return m_drive; }
    CString GetFileName() const;
    CString GetExtension() const { return m_extension; }
    bool IsRelative() const { return m_relative; }
    // base + the path with "." and ".." resolved; empty for a path that is not
    // relative or an empty base. ".." at the root stays at the root.
    CString GetAbsolutePath(const CString& baseFolder) const;
    CString GetArguments() const { return m_arguments; }
    // The name (name set) or value of the index-th argument; empty past the end.
    CString GetArgument(int index, bool name);

private:
    void ClearParts();
    void ParseArguments();

    CString m_source;
    CString m_drive;
    CString m_folder;
    CString m_fileName;
    CString m_extension;
    CString m_arguments;
    std::vector<CArgument> m_argumentList;
    bool m_relative = false;
};

// "." and ".." resolved textually over both separators, joined with '\'; a drive
// ("C:") and a leading separator are kept, ".." at the root is dropped.
CString CanonicalizePath(const CString& path);
