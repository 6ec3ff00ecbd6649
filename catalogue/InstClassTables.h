#pragma once
// Registration tables, checked. Every row must name a type id (1..1199, and so must the
// id it carries), and no id may have two rows across the tables registered together: a
// second row would silently replace the first.
#include "engine/protocol/InstClassEntry.h"

#include <span>
#include <string>
#include <vector>

enum class InstClassFaultKind {
    kNoSuchId,  // the row's id, or the id it carries, is no type id
    kTwice,     // an earlier row of the same tables has the id already
};

struct InstClassFault {
    int id;
    InstClassFaultKind kind;
};

using InstClassTables = std::vector<std::span<const InstClassEntry>>;

// The faults of the tables, in table order; empty when every row is sound.
std::vector<InstClassFault> CheckInstClassTables(const InstClassTables& tables);

// Enters every sound row of the tables in the process factory (replacing what its id
// held) and refuses the faulty ones, which enter nothing. Returns the faults.
std::vector<InstClassFault> RegisterInstClassTables(const InstClassTables& tables);

// "type id 648: registered twice", one line per fault.
std::string DescribeInstClassFaults(const std::vector<InstClassFault>& faults);
