#pragma once
// A connector one place towards index 0 (up) or away from it, swapping with its
// neighbour; the index follows the connector, so Undo moves the same one back. A
// connector that cannot move that way stays, and so does its index; so does one that
// would swap with a component's fixed connector, or is one.
#include "editor/CAction.h"

class CActionMoveConnector final : public CAction {
public:
    // index: a combined connector index.
    CActionMoveConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index, bool up);

    const char* GetName() const override { return "CActionMoveConnector"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    void Step(bool up);

    CInstHandle m_handle;
    int m_index;
    bool m_up;
    bool m_moved = false;
};
