#pragma once
// The head of a product's schematic, read and checked the way a new plug-in instance
// reads it first, so that a library whose schematic can never be built is refused when
// the host loads it instead of offering a class that no instance can be made of: the
// container unpacks, the description record reads whole with text where a host shows
// text, and the fields the shell writes after it (the load settings, the bitmap pool and
// the root module's type id) are all there. The components themselves are not read:
// that is an instance's whole build, too slow for a host that scans its plug-ins.
#include "platform/mfc/CMemFile.h"
#include "shell/CPluginInfo.h"

#include <string>

// Which record opens the schematic: the VST 3 description record with the load settings
// after it, the VST 2 plug-in header that holds both, or the executable header that
// holds both as well.
enum class SchematicKind { vst3, vst2, exe };

struct SchematicHead {
    CPluginInfo info;
    // What is wrong with the schematic; empty when its head reads.
    std::string fault;
};

// Reads from the start of the schematic and leaves it at its start. Never throws.
// A VST 2 header fills the record's name, vendor, version, zoom and trigger-limit mode;
// an executable header its name (the title), zoom and trigger-limit mode.
SchematicHead ReadSchematicHead(CMemFile& schematic,
                                SchematicKind kind = SchematicKind::vst3) noexcept;
