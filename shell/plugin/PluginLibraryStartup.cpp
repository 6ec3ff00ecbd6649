/*
 * Sets two start-up hooks, runs the process-wide start-up, then registers the component classes
 * and builds the catalogue once per process.
 */
#include "shell/plugin/PluginLibraryStartup.h"

#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "components/gui/SymbolGlyphDrawing.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/classes/RubyGoalData.h"
#include "shell/FileHeaderList.h"
#include "shell/PluginStartup.h"
#include "shell/StartupSeams.h"

bool StartPluginLibrary(int32_t runMode) noexcept
{
    SetRubyHostStart([] { GetRubyHost().Start(); });
    SetFileGoalsReader(&ReadFileHeaderList);
    if (!RunPluginStartup(runMode))
        return false;
    // A failed start-up returns before this static is reached, so a later call can still do the
    // once-only part.
    static const bool registered = [] {
        RegisterAllComponentClasses();
        // The glyphs are measured while the catalogue is built.
        InstallSymbolGlyphDrawing();
        InstallComponentCatalogue();
        return true;
    }();
    return registered;
}
