// The connector popup as the schematic window opens it, answered through the dialog
// service: a type it offered changes the connector's type, an editing command becomes its
// connector action, and what it did not offer, or Cancel, changes nothing.
#include "catalogue/types/ConnectorType.h"
#include "editor/CIOModifierWnd.h"
#include "platform/window/DialogService.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Command = ConnectorChoice::Command;

// Stands in for a component whose input may be switched between float and int only, so a string
// answer is one the popup never offered. The editable flag lets a test row turn the editing
// buttons on or off without a second class.
class CRetypableInst : public CInst {
public:
    using CInst::CInst;
    std::vector<int> GetAllowedInputTypes(int16_t) override { return {ctFloat, ctInt}; }
    bool IsInputTypeSettable(int) override { return true; }
    bool HasEditableConnectors() override { return editable; }
    bool editable = false;
};

// Answers every popup with one choice and keeps the requests.
class PopupAnswer final : public DialogHandler {
public:
    // Installing the handler hands back the one it replaces, which the destructor reinstates, so
    // instances must be destroyed in the reverse order of their creation.
    explicit PopupAnswer(std::optional<ConnectorChoice> choice) : m_choice(choice), m_before(SetDialogHandler(this))
    {
    }
    ~PopupAnswer() override { SetDialogHandler(m_before); }
    // The request is kept before the answer is returned, so a cancelled popup, answered with an
    // empty optional, is still counted.
    std::optional<ConnectorChoice> ChooseConnector(const ConnectorRequest& request) override
    {
        requests.push_back(request);
        return m_choice;
    }
    std::vector<ConnectorRequest> requests;

private:
    std::optional<ConnectorChoice> m_choice;
    DialogHandler* m_before;
};

class SchematicWindowConnectorPopup : public SchematicEditorTest {
protected:
    static constexpr int kRetypable = 985;
    // The type has to be defined and registered before the component can be created from it. A
    // fatal assertion here keeps the test body from running with a null component.
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        bench.Catalogue().Define(kRetypable, {ctFloat}, {ctFloat});
        bench.Catalogue().Register<CRetypableInst>(kRetypable);
        component = bench.Create<CRetypableInst>(kRetypable, nullptr, 2, 2);
        ASSERT_NE(component, nullptr);
    }
    // Names alone, in the order performed, let a row compare the whole list at once, so an extra
    // action fails as surely as a missing one.
    std::vector<std::string> Performed() const
    {
        std::vector<std::string> names;
        for (const auto& p : wnd->performed)
            names.push_back(p.name);
        return names;
    }
    CRetypableInst* component = nullptr;
};

} // namespace

TEST_F(SchematicWindowConnectorPopup, AnOfferedAnswerBecomesItsActionAndAnythingElseChangesNothing)
{
    const struct {
        const char* what;
        bool editable;
        std::optional<ConnectorChoice> answer;
        std::vector<std::string> performed;
        int typeAfter;
    } cases[] = {
        {"an allowed type", false, ConnectorChoice{Command::Type, ctInt}, {"CActionChangeConnectorType"}, ctInt},
        {"a type the input does not allow", false, ConnectorChoice{Command::Type, ctString}, {}, ctFloat},
        {"add on a component with its own connectors", true, ConnectorChoice{Command::Add, 0},
         {"CActionAddConnector"}, ctFloat},
        {"add where the popup shows no editing buttons", false, ConnectorChoice{Command::Add, 0}, {}, ctFloat},
        {"cancel", true, std::nullopt, {}, ctFloat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wnd->performed.clear();
        // Set anew for each row, because the retyping row must really run its action for the
        // connector to end as ctInt.
        wnd->recordOnly = c.answer && c.answer->command == Command::Add; // the bench's component adds nothing
        component->editable = c.editable;
        // The first row leaves the input at ctInt; without this reset the second would fail its
        // check of currentType.
        component->SetInputType(0, ctFloat);
        PopupAnswer answer(c.answer);
        wnd->OpenConnectorPopup(CInstHandle(component), 0, {300, 200});
        // Fatal because the next line indexes the first request.
        ASSERT_EQ(answer.requests.size(), 1u);
        const ConnectorRequest& asked = answer.requests[0];
        // The component's two allowed types come first, then the group terminator.
        EXPECT_EQ(asked.types, (std::vector<int>{ctFloat, ctInt, CIOModifierWnd::kGroupEnd}));
        EXPECT_EQ(asked.currentType, ctFloat);
        EXPECT_EQ(asked.editButtons, c.editable);
        EXPECT_EQ(asked.screenPoint.x, 300);
        EXPECT_EQ(asked.owner, wnd.get());
        EXPECT_EQ(Performed(), c.performed);
        EXPECT_EQ(CInstHandle(component).GetConnectorType(0), c.typeAfter);
    }
}
