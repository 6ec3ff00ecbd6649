#pragma once
// The registration table of the stream bridges into and out of Ruby.
#include "engine/protocol/InstClassEntry.h"

#include <span>

std::span<const InstClassEntry> GetRubyBridgeClasses();
