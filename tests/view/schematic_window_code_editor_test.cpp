// The schematic window's side of the components' code editors, on the headless window
// layer: the editing window opened over a code component's area, the ended edit made one
// undoable code change (none when nothing changed), the window closed afterwards, and a
// component that goes while its editor is open.
#include "base/COptions.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/IMultiLineEditor.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/view/SchematicEditorFixture.h"
#include "toolbox/codeeditor/MultiLineEditorFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SchematicWindowCodeEditor : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
        bench.Catalogue().Register<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        InstallMultiLineEditorFactory();
        code = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId, nullptr, 3, 4);
        CMultiLineStateData state;
        state.text = "streamout y;";
        code->ApplyEditState(state);
    }
    void TearDown() override
    {
        SchematicEditorTest::TearDown();
        SetMultiLineEditorFactory(nullptr);
    }
    // Opens the editor with a click near the area's top-left and types the text into it.
    CWnd* OpenAndType(const char* text)
    {
        code->OpenEditor(Gdiplus::PointF(4.5f, 4.5f));
        CWnd* editor = wnd->GetCodeEditorWindow();
        if (!editor)
            return nullptr;
        for (const char* c = text; *c; ++c)
            editor->SendMessage(WM_CHAR, WPARAM(uint8_t(*c)), 1);
        return editor;
    }

    CInstStreamCode* code = nullptr;
};

} // namespace

TEST_F(SchematicWindowCodeEditor, TheEditingWindowOpensOverTheCodeAreaFocusedWithTheComponentsText)
{
    CWnd* editor = OpenAndType("");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(code->IsEditorOpen());
    EXPECT_EQ(editor->GetParent(), wnd.get());
    EXPECT_EQ(CWnd::GetFocus(), editor);
    // The area (x + 1, y, 20, 18 squares) at 8 pixels a square.
    const RECT r = editor->GetWindowRect();
    POINT corner{r.left, r.top};
    wnd->ScreenToClient(&corner);
    EXPECT_EQ(corner.x, 32);
    EXPECT_EQ(corner.y, 32);
    EXPECT_EQ(r.right - r.left, 160);
    EXPECT_EQ(r.bottom - r.top, 144);
}

TEST_F(SchematicWindowCodeEditor, AnEndedEditIsOneCodeChangeAndTheWindowClosesAfterIt)
{
    const struct {
        const char* typed;
        size_t actions;
        const char* text;
    } rows[] = {
        {"", 0, "streamout y;"},
        {"x", 1, "xstreamout y;"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        wnd->performed.clear();
        ASSERT_NE(OpenAndType(row.typed), nullptr);
        wnd->SetFocus(); // a click on the schematic
        ASSERT_EQ(wnd->performed.size(), row.actions);
        if (row.actions) {
            EXPECT_EQ(wnd->performed[0].name, "CActionChangeCode");
        }
        EXPECT_EQ(code->GetEditState().text, CString(row.text));
        EXPECT_FALSE(code->IsEditorOpen());
        EXPECT_TRUE(wnd->IsCodeEditorOpen()) << "closed only after the editor's own handling";
        SyncAndDispatch();
        EXPECT_FALSE(wnd->IsCodeEditorOpen());
    }
    // The change undoes to the text before it.
    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_EQ(code->GetEditState().text, CString("streamout y;"));
}

TEST_F(SchematicWindowCodeEditor, TheWindowsNotificationComparesTheStates)
{
    CMultiLineStateData before = code->GetEditState();
    CMultiLineStateData after = before;
    after.text = "streamout z;";
    for (const CMultiLineStateData* now : {&before, &after}) {
        wnd->performed.clear();
        CodeNotifyRecord record;
        record.component = code;
        record.oldState = &before;
        record.newState = now;
        wnd->SendMessage(WM_NOTIFY, kCodeCommitNotify, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(wnd->performed.size(), now == &before ? 0u : 1u);
    }
    EXPECT_EQ(code->GetEditState().text, CString("streamout z;"));
}

TEST_F(SchematicWindowCodeEditor, AComponentThatGoesClosesItsEditorWithoutHearingOfIt)
{
    ASSERT_NE(OpenAndType("x"), nullptr);
    GetSchematicViewServices().ForgetComponent(wnd.get(), code);
    EXPECT_FALSE(wnd->IsCodeEditorOpen());
    EXPECT_TRUE(wnd->performed.empty());
    EXPECT_TRUE(code->IsEditorOpen()) << "the component was told nothing";
    // Put back (an undone delete), it opens its editor again.
    code->OnReinsert();
    EXPECT_NE(OpenAndType(""), nullptr);
}

TEST_F(SchematicWindowCodeEditor, WithCompileAsYouTypeEachKeyCompilesWhileTheEditRuns)
{
    for (const bool asYouType : {false, true}) {
        SCOPED_TRACE(asYouType ? "compile as you type" : "compile at the end");
        const bool saved = GetOptions().compileAsYouType;
        GetOptions().compileAsYouType = asYouType;
        code->OpenEditor(Gdiplus::PointF(4.5f, 4.5f));
        CWnd* editor = wnd->GetCodeEditorWindow();
        ASSERT_NE(editor, nullptr);
        editor->SendMessage(WM_KEYDOWN, VK_END, 1);
        for (const char c : std::string(" streamout z;"))
            editor->SendMessage(WM_CHAR, WPARAM(uint8_t(c)), 1);
        // The declared output exists at once only when each key compiles.
        EXPECT_EQ(code->GetOutputCount(), asYouType ? 3 : 2);
        wnd->SetFocus();
        SyncAndDispatch();
        GetOptions().compileAsYouType = saved;
        EXPECT_EQ(code->GetOutputCount(), 3) << "the ended edit compiles";
        ASSERT_TRUE(wnd->UndoLast());
    }
}

TEST_F(SchematicWindowCodeEditor, AWindowThatGoesFinishesTheRunningEditAsOneChange)
{
    ASSERT_NE(OpenAndType("x"), nullptr);
    wnd->recordOnly = true; // the window is going: only what it was asked is noted
    wnd->DestroyWindow();
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionChangeCode");
    EXPECT_EQ(code->GetEditState().text, CString("xstreamout y;"));
    EXPECT_FALSE(wnd->IsCodeEditorOpen());
}
