#pragma once
// The editor's export commands on a module: the dialog, the hardware notices, the
// targets confirmed, then the builds of the ticked bitnesses, with the central tickers
// paused throughout and the engine marked as exporting during the builds. UI thread.
class CInstCustom;

void ExportVstCommand(CInstCustom& module);
// The same for an executable; each product built whose record asks for it is started.
void ExportExecutableCommand(CInstCustom& module);
// Makes CInstCustom::ExportExecutable and ExportVst run those commands.
void InstallExportCommands();
