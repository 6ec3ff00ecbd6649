/*
 * Keeps the installed export callbacks in one shared record that starts empty and is replaced and
 * read by copy.
 */
#include "engine/modules/ModuleExportSeam.h"

namespace {

ModuleExportCommands& Commands()
{
    static ModuleExportCommands commands; // UI thread only
    return commands;
}

} // namespace

void InstallModuleExportCommands(const ModuleExportCommands& commands) { Commands() = commands; }

ModuleExportCommands GetModuleExportCommands() { return Commands(); }
