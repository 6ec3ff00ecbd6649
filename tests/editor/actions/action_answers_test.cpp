// What each kind of action answers the window that performs it: whether it is copied
// into synchronised modules and where, whether the window keeps its mouse mode, whether
// the audio code may need compiling again, whether it edits a front-panel item, and its
// flag.
#include "editor/actions/CActionAddConnector.h"
#include "editor/actions/CActionChangeCode.h"
#include "editor/actions/CActionChangeConnectorType.h"
#include "editor/actions/CActionChangeEdit.h"
#include "editor/actions/CActionChangeGuiItemArea.h"
#include "editor/actions/CActionChangeLinkPoints.h"
#include "editor/actions/CActionChangeSync.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteConnector.h"
#include "editor/actions/CActionDeleteLink.h"
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionDeleteTopLink.h"
#include "editor/actions/CActionDropItems.h"
#include "editor/actions/CActionMakeModule.h"
#include "editor/actions/CActionMoveConnector.h"
#include "editor/actions/CActionMoveLink.h"
#include "editor/actions/CActionMoveLinkPos.h"
#include "editor/actions/CActionOffsetGuiSelection.h"
#include "editor/actions/CActionOffsetSelected.h"
#include "editor/actions/CActionRenameComponent.h"
#include "editor/actions/CActionRenameConnector.h"
#include "editor/actions/CActionReorderGuiItem.h"
#include "editor/actions/CActionResizeGuiClientArea.h"
#include "editor/actions/CActionStateChange.h"
#include "editor/actions/CActionToggleAutoMGUI.h"
#include "editor/actions/CActionToggleAutoPGUI.h"
#include "editor/actions/CActionToggleGuiItemEdgeAlignement.h"
#include "tests/editor/actions/ActionBench.h"

#include <functional>
#include <optional>
#include <string>

namespace {

using ActionAnswers = ActionBench;

// The actions here are built and questioned but not performed: the test calls neither Do nor Undo
// and pushes nothing on a stack. That is why rows can pass empty handles, empty lists, default
// references and null states, as long as the constructor takes them.
TEST_F(ActionAnswers, EachKindAnswersTheWindowAsItsKindSays)
{
    const CInstHandle dll = MakeDll();
    // Rows are filled by position, and most fields are plain bools. Swapping two of them here
    // would still compile and would quietly exchange the expectations in the table.
    struct Row {
        // Serves both as the trace label and as the expected name. It has to begin with what
        // GetName answers, and words may follow to tell two rows of one kind apart.
        const char* kind;
        // A factory and not a finished action, so that each one is built in its own turn of the
        // loop. The lambdas capture by reference, which holds because the fixture and dll outlive
        // the table.
        std::function<std::unique_ptr<CAction>()> make;
        // Whether CloneForContext yields a copy at all. Only the two CActionChangeSync rows expect
        // none.
        bool clones;
        // The first is true just for the two toggles CActionToggleAutoMGUI and
        // CActionToggleAutoPGUI, the second just for the CActionChangeSync row whose last argument
        // is true.
        bool usesSelectionLocation, keepsEditMode, replicates;
        // A connector type change shows why one fixed answer is not enough: Float to Int leaves
        // the streams alone, Float to Mono affects them.
        std::optional<bool> affectsStreams; // none where the answer depends on the edit
        // True for the rows built from a CGuiItemRef, a list of them or a CGuiGroupRef. A name
        // that mentions the GUI is not enough: the client area resize and both auto toggles expect
        // false.
        bool isGui;
        // What GetFlag answers after SetFlag(false). Only CActionMoveLinkPos expects true here, so
        // its flag cannot be cleared.
        bool flagAlwaysSet;
    };
    // The table is the whole list the test knows, so an action kind without a row goes unchecked.
    // CActionChangeSync stands in it twice because its last constructor argument decides the
    // KeepsEditMode answer.
    const Row rows[] = {
        {"CActionAddConnector", [&] { return std::make_unique<CActionAddConnector>(&modifier, dll, 5); }, true,
         false, false, true, false, false, false},
        {"CActionChangeCode", [&] { return std::make_unique<CActionChangeCode>(&modifier, dll, CMultiLineStateData{},
                                                                              CMultiLineStateData{}); },
         true, false, false, true, true, false, false},
        {"CActionChangeConnectorType",
         [&] { return std::make_unique<CActionChangeConnectorType>(&modifier, dll, 0, ctInt); }, true, false, false,
         true, std::nullopt, false, false},
        {"CActionChangeEdit", [&] { return std::make_unique<CActionChangeEdit>(&modifier, dll, "a", "b"); }, true,
         false, false, true, false, false, false},
        {"CActionChangeGuiItemArea",
         [&] { return std::make_unique<CActionChangeGuiItemArea>(&modifier, CGuiItemRef(), Gdiplus::RectF()); }, true,
         false, false, true, false, true, false},
        {"CActionChangeLinkPoints",
         [&] {
             // The empty vectors are spelled out with their type because make_unique cannot deduce
             // a bare pair of braces.
             return std::make_unique<CActionChangeLinkPoints>(&modifier, CLinkHandle(), std::vector<Gdiplus::PointF>{},
                                                              std::vector<Gdiplus::PointF>{});
         },
         true, false, false, true, false, false, false},
        {"CActionChangeSync",
         [&] { return std::make_unique<CActionChangeSync>(&modifier, std::vector<CInstHandle>{}, 0, false); }, false,
         false, false, false, false, false, false},
        {"CActionChangeSync keeping the mode",
         [&] { return std::make_unique<CActionChangeSync>(&modifier, std::vector<CInstHandle>{}, 0, true); }, false,
         false, true, false, false, false, false},
        {"CActionCreateNewLink",
         [&] { return std::make_unique<CActionCreateNewLink>(&modifier, dll, 6, dll, 0, false, false); }, true, false,
         false, true, std::nullopt, false, false},
        {"CActionDeleteConnector", [&] { return std::make_unique<CActionDeleteConnector>(&modifier, dll, 0); }, true,
         false, false, true, false, false, false},
        {"CActionDeleteLink", [&] { return std::make_unique<CActionDeleteLink>(&modifier, dll, 6, dll, 0); }, true,
         false, false, true, std::nullopt, false, false},
        {"CActionDeleteSelected", [&] { return std::make_unique<CActionDeleteSelected>(&modifier); }, true, false,
         false, true, true, false, false},
        {"CActionDeleteTopLink", [&] { return std::make_unique<CActionDeleteTopLink>(&modifier, dll, 0); }, true,
         false, false, true, std::nullopt, false, false},
        {"CActionDropItems",
         [&] {
             // A named vector reaches the constructor through make_unique as an lvalue, which a
             // temporary would not.
             std::vector<CInstHandle> none;
             return std::make_unique<CActionDropItems>(&modifier, 0, 0, none);
         },
         true, false, false, true, std::nullopt, false, false},
        {"CActionMakeModule", [&] { return std::make_unique<CActionMakeModule>(&modifier); }, true, false, false,
         true, true, false, false},
        {"CActionMoveConnector", [&] { return std::make_unique<CActionMoveConnector>(&modifier, dll, 1, true); }, true,
         false, false, true, false, false, false},
        {"CActionMoveLink", [&] { return std::make_unique<CActionMoveLink>(&modifier, dll, 0, dll, 1); }, true, false,
         false, true, std::nullopt, false, false},
        {"CActionMoveLinkPos", [&] { return std::make_unique<CActionMoveLinkPos>(&modifier, dll, 0, -1, 0); }, true,
         false, false, true, false, false, true},
        {"CActionOffsetGuiSelection",
         [&] {
             // Even with no item selected the row expects a front-panel action: the answer follows
             // from the kind, not from what the list holds.
             return std::make_unique<CActionOffsetGuiSelection>(&modifier, std::vector<CGuiItemRef>{},
                                                                Gdiplus::PointF(8, 8));
         },
         true, false, false, true, false, true, false},
        {"CActionOffsetSelected", [&] { return std::make_unique<CActionOffsetSelected>(&modifier, 8, 8); }, true,
         false, false, true, false, false, false},
        {"CActionRenameComponent", [&] { return std::make_unique<CActionRenameComponent>(&modifier, dll, "name"); },
         true, false, false, true, false, false, false},
        {"CActionRenameConnector",
         [&] { return std::make_unique<CActionRenameConnector>(&modifier, dll, 0, "name"); }, true, false, false, true,
         false, false, false},
        {"CActionReorderGuiItem",
         [&] { return std::make_unique<CActionReorderGuiItem>(&modifier, CGuiGroupRef(), 0); }, true, false, false,
         true, false, true, false},
        {"CActionResizeGuiClientArea",
         [&] {
             return std::make_unique<CActionResizeGuiClientArea>(&modifier, dll, Gdiplus::RectF(), Gdiplus::RectF());
         },
         true, false, false, true, false, false, false},
        {"CActionStateChange",
         [&] { return std::make_unique<CActionStateChange>(&modifier, dll, nullptr, nullptr); }, true, false, false,
         true, false, false, false},
        {"CActionToggleAutoMGUI",
         [&] { return std::make_unique<CActionToggleAutoMGUI>(&modifier, dll, false, true); }, true, true, false, true,
         false, false, false},
        {"CActionToggleAutoPGUI",
         [&] { return std::make_unique<CActionToggleAutoPGUI>(&modifier, dll, false, true); }, true, true, false, true,
         false, false, false},
        {"CActionToggleGuiItemEdgeAlignement",
         [&] { return std::make_unique<CActionToggleGuiItemEdgeAlignement>(&modifier, CGuiItemRef(), 1, true); },
         true, false, false, true, false, true, false},
    };
    // The expectations below are shared by all rows, so a failure is told apart only by the trace
    // naming its row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // The action lives for one turn, so the flag set at the end of a turn cannot reach the
        // next row.
        const std::unique_ptr<CAction> action = r.make();
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test: "CActionChangeSync keeping the mode" gives 0 for the name
        // "CActionChangeSync", while a name that does not match gives npos.
        EXPECT_EQ(std::string(r.kind).rfind(action->GetName(), 0), 0u);
        // Only the presence of a copy is compared, with the top module passed for both arguments;
        // what the copy contains is not looked at.
        EXPECT_EQ(action->CloneForContext(modifier.GetTopModuleHandle(), modifier.GetTopModuleHandle()) != nullptr,
                  r.clones);
        EXPECT_EQ(action->UsesSelectionLocation(), r.usesSelectionLocation);
        EXPECT_EQ(action->KeepsEditMode(), r.keepsEditMode);
        // In each row this agrees with clones: a kind that is replicated must also be able to make
        // the copy.
        EXPECT_EQ(action->ReplicatesToSyncedModules(), r.replicates);
        // Asks whether an answer is given, not whether it is true: a row holding false is still
        // checked, and only nullopt skips the comparison.
        if (r.affectsStreams) {
            EXPECT_EQ(action->AffectsStreams(), *r.affectsStreams);
        }
        EXPECT_EQ(action->IsGuiAction(), r.isGui);
        EXPECT_FALSE(action->IsApplied());
        // The location is set from construction on, and even the rows with empty handles expect
        // the modifier's current module.
        EXPECT_EQ(action->GetLocation(), modifier.GetCurrentModuleHandle());
        // Clearing comes first because that is where the kinds differ; setting the flag afterwards
        // must read back true for each of them.
        action->SetFlag(false);
        EXPECT_EQ(action->GetFlag(), r.flagAlwaysSet);
        action->SetFlag(true);
        EXPECT_TRUE(action->GetFlag());
    }
}

} // namespace
