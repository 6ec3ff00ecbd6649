#pragma once
// The editor's export commands on a module: the dialog, the hardware notices, the
// targets confirmed, then the builds of the ticked bitnesses, with the central tickers
// paused throughout and the engine marked as exporting during the builds. UI thread.
class CInstCustom;

void ExportVstCommand(CInstCustom& module);
// Makes CInstCustom::ExportVst run ExportVstCommand (the executable export has no build
// of its own yet and stays without a command).
void InstallExportCommands();
