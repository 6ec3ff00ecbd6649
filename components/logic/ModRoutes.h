#pragma once
// The routes of the modulation matrix, read from its text: whole numbers separated by
// commas (line breaks count as commas), taken in pairs (source, destination). A pair
// naming a source or destination outside the given counts is skipped; a last unpaired
// number is ignored; a piece that is not a number reads as 0 (C locale, saturating at
// the 32-bit limits). A pair given twice routes its source twice.
#include "platform/mfc/CString.h"

#include <vector>

struct ModRoutes {
    std::vector<std::vector<int>> bySource;      // destinations of each source
    std::vector<std::vector<int>> byDestination; // sources of each destination

    // Empty tables for the counts (sources and destinations without the spares).
    static ModRoutes Empty(int sources, int destinations);
    static ModRoutes Parse(const CString& text, int sources, int destinations);
};
