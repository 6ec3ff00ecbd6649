#pragma once
// Every component class this build has, as the registration tables of their libraries.
#include "catalogue/InstClassTables.h"

// The tables: the catalogue's own, then the engine's, stream, device, front-panel and
// preset classes.
InstClassTables GetAllComponentClassTables();

// Enters all of them in the process factory and returns the faults of the tables. A
// debug build stops here on a fault, naming the type ids, as a failed assertion would.
std::vector<InstClassFault> RegisterAllComponentClasses();
