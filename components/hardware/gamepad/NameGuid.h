#pragma once
// Name-based GUIDs (version 5: SHA-1 of a name space and a name): the same name gives
// the same GUID in every process, so a device named by its system path and product
// keeps its instance GUID text between sessions while identical devices differ.
#include "base/Guid.h"

#include <string_view>

GUID NameBasedGuid(const GUID& nameSpace, std::string_view name);
