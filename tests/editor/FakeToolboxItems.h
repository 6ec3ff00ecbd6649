#pragma once
// Toolbox items as the editing layer sees them, without the toolbox: a component type, or
// a module entry whose copy is a module holding one component of a type, noting where it
// was asked to go.
#include "editor/IToolboxPlaceable.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"

#include <vector>

class FakeModuleEntry : public IToolboxModuleEntry {
public:
    explicit FakeModuleEntry(int innerType) : m_innerType(innerType) {}
    CInst* Instantiate(CInstCustom* parent, float x, float y, float zoom) override
    {
        asked.push_back({x, y, zoom});
        CInst* module = parent->CreateComponentAt(int(x), int(y), 1, zoom);
        if (module)
            static_cast<CInstCustom*>(module)->CreateComponentAt(8, 8, m_innerType, zoom);
        return module;
    }
    struct Asked {
        float x, y, zoom;
    };
    std::vector<Asked> asked;

private:
    int m_innerType;
};

class FakeToolboxItem : public IToolboxPlaceable {
public:
    FakeToolboxItem(int typeId, const char* name) : m_typeId(typeId), m_name(name) {}
    FakeToolboxItem(IToolboxModuleEntry* entry, const char* name) : m_entry(entry), m_name(name) {}
    IToolboxModuleEntry* GetModuleEntry() const override { return m_entry; }
    int GetComponentTypeId() const override { return m_typeId; }
    CString GetName() const override { return m_name; }

private:
    IToolboxModuleEntry* m_entry = nullptr;
    int m_typeId = 0;
    CString m_name;
};
