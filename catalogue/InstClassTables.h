#pragma once
// Registration tables, checked. Every entry of a table must name a class that some
// factory row names, and no class may appear twice across the tables registered
// together: a misspelt name would otherwise enter nothing, silently, and a second entry
// would silently replace the first.
#include "engine/protocol/InstClassEntry.h"

#include <span>
#include <string>
#include <vector>

enum class InstClassFaultKind {
    kNoRow,   // no factory row names the class
    kTwice,   // an earlier entry of the same tables named the class already
};

struct InstClassFault {
    std::string className;
    InstClassFaultKind kind;
};

using InstClassTables = std::vector<std::span<const InstClassEntry>>;

// The faults of the tables, in table order; empty when every entry is sound.
std::vector<InstClassFault> CheckInstClassTables(const InstClassTables& tables);

// Enters every sound entry of the tables in the process factory (replacing what its ids
// held) and refuses the faulty ones, which enter nothing. Returns the faults.
std::vector<InstClassFault> RegisterInstClassTables(const InstClassTables& tables);

// "CInstFoo: no factory row names the class", one line per fault.
std::string DescribeInstClassFaults(const std::vector<InstClassFault>& faults);
