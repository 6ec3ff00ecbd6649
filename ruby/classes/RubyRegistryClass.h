#pragma once
// The Registry class of our Ruby API: typed reads and writes of registry values. Every key
// a script names lives inside one subtree of the store, the current user's
// <product key>\Ruby\<root name>\<sub-key>: what a script writes reads back, and the rest
// of the store (our settings, the device layers' lists) is out of its reach.
// Interpreter thread only.
#include <string>

// The store path a script's root name and sub-key stand for (under HKEY_CURRENT_USER).
std::string RubyRegistryPath(const std::string& rootName, const std::string& subKey);

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitRegistryClass();
