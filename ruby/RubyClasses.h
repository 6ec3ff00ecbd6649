#pragma once
// The component classes of the Ruby library: the Ruby component.
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (entered by the catalogue's RegisterInstClassTables).
std::span<const InstClassEntry> GetRubyClasses();
