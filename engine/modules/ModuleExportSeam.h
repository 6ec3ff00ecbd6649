#pragma once
// The export commands belong to the toolbox, which stands above the engine: it installs
// them here, and CInstCustom::ExportExecutable and ExportVst call them. Without them the
// commands do nothing.
class CInstCustom;

struct ModuleExportCommands {
    void (*exportExecutable)(CInstCustom& module) = nullptr;
    void (*exportVst)(CInstCustom& module) = nullptr;
};

// Installed once, before any export; an empty record uninstalls. UI thread.
void InstallModuleExportCommands(const ModuleExportCommands& commands);
ModuleExportCommands GetModuleExportCommands();
