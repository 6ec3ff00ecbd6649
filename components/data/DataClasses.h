#pragma once
// The data component classes (type-generic maths, arrays, held values, gates, texts and
// strings) that the factory creates by type id.
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (joined by catalogue/all).
std::span<const InstClassEntry> GetDataClasses();
