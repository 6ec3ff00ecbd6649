#pragma once
// The component classes and the catalogue, registered once for the tests that load a
// schematic in process, as the editor program does at its start.
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"

#include <mutex>

namespace editor_test {

inline void RegisterEngineClassesOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterAllComponentClasses();
        InstallComponentCatalogue();
    });
}

} // namespace editor_test
