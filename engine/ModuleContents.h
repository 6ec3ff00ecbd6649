#pragma once
// The ordered components and links of one module. A component's index is its position
// in the component list; links and the drawing order rest on it.
#include "engine/ProtocolTypes.h"

#include <vector>

class ModuleContents {
public:
    explicit ModuleContents(CInstCustom* owner) : m_owner(owner) {}
    ModuleContents(const ModuleContents&) = delete;
    ModuleContents& operator=(const ModuleContents&) = delete;
    // Deletes every component in list order (which destroys their links), then every
    // link left.
    ~ModuleContents();

    // Appends, giving the component the next index. Ownership passes to the contents.
    void AddComponent(CInst* component);
    // Back at its stored index (or appended); OnReinsert; renumbers all.
    void InsertComponent(CInst* component);
    // Out of the list without deleting it; OnRemove; renumbers all.
    void RemoveComponent(CInst* component);
    bool ContainsComponent(const CInst* component) const;

    // Appends; ownership passes to the contents.
    void AddLink(CLink* link);
    // Erases the first equal entry without deleting the link.
    void RemoveLink(CLink* link);

    const std::vector<CInst*>& GetComponents() const { return m_components; }
    const std::vector<CLink*>& GetLinks() const { return m_links; }

private:
    void Renumber();

    CInstCustom* m_owner;
    std::vector<CLink*> m_links;
    std::vector<CInst*> m_components;
};
