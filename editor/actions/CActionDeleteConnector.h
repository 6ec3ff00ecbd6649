#pragma once
// A connector taken off a component with its links; Undo puts the very same connector
// back at its place, links and all. While it is off, only this action holds it. A
// component's fixed connectors stay.
#include "editor/CAction.h"

class CConnectorIn;
class CConnectorOut;

class CActionDeleteConnector final : public CAction {
public:
    // index: a combined connector index.
    CActionDeleteConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index);
    ~CActionDeleteConnector() override;

    const char* GetName() const override { return "CActionDeleteConnector"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    CInstHandle m_handle;
    int m_index;
    CConnectorIn* m_removedIn = nullptr;
    CConnectorOut* m_removedOut = nullptr;
};
