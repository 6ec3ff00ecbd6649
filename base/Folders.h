#pragma once
// Where the system finds and keeps its files, by run mode and by the path of the library
// that holds the running code. The Windows folders map onto the XDG folders: application
// data is $XDG_DATA_HOME, documents the XDG documents folder, the plug-in folders
// ~/.vst and ~/.vst3; files that can be made again live in $XDG_CACHE_HOME/Corvane. Folders are joined
// with '/'. Nothing is kept between calls: each asks the system again.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

// The shell folders that have a place here; any other id answers an empty text.
inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_APPDATA = 26;

// The folder of the library file (GetModulePath).
CString GetModuleFolder();
// Run mode 0: the folder of the program that started the process; 4 and 5: the
// "Install Folder" value of the product key under HKEY_LOCAL_MACHINE; otherwise empty.
CString GetInstallFolder();
// The folder for that id, created when missing; empty when there is none.
CString GetShellFolder(int csidl);
CString GetAppDataFolder();
CString GetDocumentsFolder();
// The application-data folder followed by the product name, created on every call; the
// install folder when there is no application-data folder.
CString GetProductDataFolder();
CString GetModulesFolder();
CString GetUserModulesFolder();
CString GetDefaultIconPath();
// Where plug-ins are installed: ~/.vst for VST 2, ~/.vst3 for VST 3 (not created).
CString GetVst2PluginFolder();
CString GetVst3PluginFolder();
// $XDG_CACHE_HOME/Corvane, where files that can be made again are kept (the wave-table
// cache files among them); created when missing.
CString GetProductCacheFolder();

// The template files of the export targets, in the install folder.
CString GetExeRuntimePath(bool is64);
CString GetVst2RuntimePath(bool is64);
CString GetVst3RuntimePath(bool is64);
CString GetUpxPath();

// One folder of the modules tree; a top-level group also lists its subfolders.
struct ModuleGroupFolder {
    CString path;
    CString displayName;
    int32_t order = 9999;
    std::vector<ModuleGroupFolder> subfolders;
};

// The groups below the modules folder and their subfolders, each level sorted by order,
// then by display name.
std::vector<ModuleGroupFolder> ListModuleGroups();
// The path of the first second-level folder shown under that name; empty when none.
CString FindModuleGroupFolder(const CString& displayName);
// Changes name so that no file or folder folder "/" name extension exists: characters
// that file names may not hold are removed, then "-1", "-2" ... are tried.
void MakeUniqueFilePath(const CString& folder, CString& name, const CString& extension);
// The path under which a module of that toolbox group is saved (the folder is not made).
CString MakeModuleFilePath(const CString& name, const CString& group);
