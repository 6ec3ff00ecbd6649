#pragma once
// The schematic window's services for tests, installed for their lifetime: state changes
// are counted, then applied as the default does.
#include "engine/protocol/CStateData.h"
#include "engine/protocol/services/RepaintRequests.h"

#include <memory>
#include <utility>

class StateChangeLog : public SchematicViewServices {
public:
    StateChangeLog() : m_replaced(SetSchematicViewServices(this)) {}
    ~StateChangeLog() override { SetSchematicViewServices(m_replaced); }
    bool IsVisible(CSchematicWnd*) override { return false; } // the window is a stand-in
    void RecordStateChange(CSchematicWnd* view, CInst* component, std::unique_ptr<CStateData> state) override
    {
        ++recorded;
        SchematicViewServices::RecordStateChange(view, component, std::move(state));
    }
    int recorded = 0;

private:
    SchematicViewServices* m_replaced;
};

