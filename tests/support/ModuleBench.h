#pragma once
// The engine bench with the engine's own component types: modules (1), module inputs
// and outputs (138, 139 and their typed ids) and module panels (1191, 1192), created
// through their create operations as the factory does, with the connectors of the
// catalogue's entries.
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstModuleGui.h"
#include "tests/support/EngineBench.h"

// The ids of the typed module inputs and outputs with the connector type they fix.
struct TypedBoundaryId {
    int typeId;
    int connectorType;
};
extern const std::vector<TypedBoundaryId> kTypedModuleInputs;
extern const std::vector<TypedBoundaryId> kTypedModuleOutputs;

// Defines the engine's types in the catalogue.
void DefineEngineTypes(TestCatalogue& catalogue);

class ModuleBench : public EngineBench {
public:
    ModuleBench();

    // A component of the type through the installed factory, added to the module's
    // contents (the top module by default).
    template <class T = CInst>
    T* Create(int typeId, CInstCustom* module = nullptr, int x = 0, int y = 0)
    {
        module = module ? module : Top();
        CInst* component = CreateInstanceOfType(module, typeId, &Synth(), x, y);
        if (component)
            module->GetContents().AddComponent(component);
        return dynamic_cast<T*>(component);
    }
    CInstAllIn* In(CInstCustom* module, int typeId = 138, int x = 0, int y = 0)
    {
        return Create<CInstAllIn>(typeId, module, x, y);
    }
    CInstAllOut* Out(CInstCustom* module, int typeId = 139, int x = 0, int y = 0)
    {
        return Create<CInstAllOut>(typeId, module, x, y);
    }
};

// A link made as the editor makes one: both ends hear of it.
CLink* Connect(CInst* from, int output, CInst* to, int input);
// A link taken away as the editor does, then deleted.
void Disconnect(CLink* link);
