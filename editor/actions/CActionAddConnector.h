#pragma once
// A new connector on a component that takes user connectors: an input after the input
// named, or before the first for -1, else an output after the output named (-2 before
// the first). Undo takes that connector out again and keeps it; Redo, or a Do after the
// Undo, puts that same connector back, so links later edits made to it and keep for their
// Redo find it there, and nothing taken out is ever lost or left to nobody. Nothing goes
// among a component's fixed connectors, and an Undo after a Do that added nothing takes
// nothing.
#include "editor/CAction.h"

class CConnectorIn;
class CConnectorOut;

class CActionAddConnector final : public CAction {
public:
    CActionAddConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index);
    ~CActionAddConnector() override;

    const char* GetName() const override { return "CActionAddConnector"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    void DeleteRemoved();

    CInstHandle m_handle;
    int m_index;
    CConnectorIn* m_removedIn = nullptr;
    CConnectorOut* m_removedOut = nullptr;
    // What the last Do added and no Undo took out yet.
    CConnectorIn* m_addedIn = nullptr;
    CConnectorOut* m_addedOut = nullptr;
};
