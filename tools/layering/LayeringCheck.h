#pragma once
// Holds a source tree against its layer rules: every `#include` of a file of the tree
// (quoted, or in angle brackets where the path names a file of the tree) and every
// library a CMakeLists.txt links (DEPS of our target functions, target_link_libraries).
// A use goes down, stays inside its folder, or is named by a declared exception;
// anything else is a fault with file and line.
#include "tools/layering/LayerRules.h"

#include <filesystem>
#include <string>
#include <vector>

struct LayeringFault {
    std::string file; // relative to the root, '/' separated
    int line = 0;     // 0: the fault belongs to the rules, not to a line
    std::string message;
};

struct LayeringReport {
    std::vector<LayeringFault> faults;
    // Exceptions and list entries that no use of the tree needs any more: each is to be
    // struck from the rules, so that they only ever shrink.
    std::vector<LayeringFault> unusedRules;
};

LayeringReport CheckLayering(const std::filesystem::path& root, const LayerRules& rules);

// "file:line: message", one line.
std::string FormatFault(const LayeringFault& fault);
