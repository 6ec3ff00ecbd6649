#pragma once
// A toolbox item as the modifier places it in a schematic: a stored module entry it copies
// in, or a component type it creates. The toolbox lies above the editing layer and
// implements these; the modifier knows nothing else of it.
#include "platform/mfc/CString.h"

class CInst;
class CInstCustom;

// A module kept in the toolbox, which copies itself into a module of the schematic.
class IToolboxModuleEntry {
public:
    virtual ~IToolboxModuleEntry() = default;
    // A copy appended to parent at the grid position of the pixel point (x, y) at that
    // zoom, clamped to the canvas; null when none is made.
    virtual CInst* Instantiate(CInstCustom* parent, float x, float y, float zoom) = 0;
};

class IToolboxPlaceable {
public:
    virtual ~IToolboxPlaceable() = default;
    // The module entry the item stands for; null for a component type.
    virtual IToolboxModuleEntry* GetModuleEntry() const = 0;
    // The component type the item stands for; 0 for a module entry.
    virtual int GetComponentTypeId() const = 0;
    // The entry's name, or the type's name.
    virtual CString GetName() const = 0;
};
