// The multi-line edit without its code editors: its stored form by id and file version,
// the text replaced by triggers and MIDI, the multi-line reading rules, undo states, the
// code editor window asked for over the box with the click point, and the one commit
// record at the editor's end.
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "components/gui/controls/CMultiLineEditStateData.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/CodeEditorServices.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/components/gui/controls/EditWindowFakes.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kProbeType = 9501;
constexpr int16_t kVersion = 160;

// The fixture installs a single pointer as the view services, and the click test expects code
// editor requests to arrive at that same object, so it implements both interfaces.
class EditorServices : public SchematicViewServices, public CodeEditorServices {
public:
    ISchematicControlParent* GetControlParent(CSchematicWnd* view) override { return view ? parent : nullptr; }
    bool OpenCodeEditor(CSchematicWnd*, CInst* component, const CodeEditorRequest& request) override
    {
        // The request is copied, so it can be checked after the call has returned. Returning true
        // reports an opened editor although no window is made.
        requests.push_back(request);
        opened = component;
        return true;
    }
    ISchematicControlParent* parent = nullptr;
    std::vector<CodeEditorRequest> requests;
    CInst* opened = nullptr;
};

// Joins the parts with no separators or counts, so the result is exactly the run of stored fields.
std::vector<BYTE> Bytes(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<BYTE> Int(int32_t value)
{
    BYTE b[4];
    std::memcpy(b, &value, 4);
    // Pointers do not convert to BYTE, so the braces pick the iterator-range constructor and yield
    // four bytes, not a two-element list.
    return {b, b + 4};
}

std::vector<BYTE> Float(float value)
{
    BYTE b[4];
    std::memcpy(b, &value, 4);
    return {b, b + 4};
}

// Writes a one-byte length and then the characters without a terminator: "ab" becomes 02 61 62.
// This form suits short texts only, as the length has to fit the single byte.
std::vector<BYTE> Text(const char* text)
{
    std::vector<BYTE> out{BYTE(std::strlen(text))};
    out.insert(out.end(), text, text + std::strlen(text));
    return out;
}

class MultiLineEditTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        // Both ids get the same connectors, because a record stored under 25 is loaded too and the
        // edit then reports 236.
        for (int id : {25, 236})
            bench.Catalogue().Define(id, {ctString}, {ctString});
        bench.Catalogue().Define(kProbeType, {ctTrigger}, {});
        bench.Catalogue().Define(kTestSource, {}, {ctString});
        Open(host, {0, 0, 300, 200});
        parent.host = &host;
        services.parent = &parent;
        previous = SetSchematicViewServices(&services);
        // The expected pixel values in the click test are worked out from this zoom and offset;
        // changing either changes them.
        bench.Top()->SetZoom(8);
        bench.Top()->SetViewOffset(Gdiplus::PointF(4, 10));
        // The record arrives by pointer in lParam, so the texts are copied out here and not kept
        // as pointers into the sender's states.
        host.handlers[WM_NOTIFY] = [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* record = reinterpret_cast<const CodeNotifyRecord*>(lParam);
            records.push_back({wParam, record->oldState->text.GetString(), record->newState->text.GetString()});
            return 1;
        };
    }
    void TearDown() override
    {
        // The view pointer and the services both refer to members of this fixture, so they are
        // unhooked before those members are destroyed.
        bench.Synth().SetView(nullptr);
        SetSchematicViewServices(previous);
        HeadlessWindowTest::TearDown();
    }
    // Each call replaces the probe, so the count belongs to the newest edit. Tests compare against
    // a count taken after linking, never against zero.
    CInstMultiLineEdit* Edit(int typeId = 236, int16_t x = 3, int16_t y = 4)
    {
        auto* edit = bench.Make<CInstMultiLineEdit>(typeId, nullptr, x, y);
        probe = bench.Make<CProbeInst>(kProbeType);
        Link(edit, 0, probe, 0);
        return edit;
    }
    // The address of an int poses as the window. It serves only as a non-null pointer and must not
    // be dereferenced as a CSchematicWnd.
    void ShowView() { bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&viewStandIn)); }

    struct Record {
        WPARAM id;
        std::string oldText, newText;
    };
    EngineBench bench;
    RecordingWnd host;
    FakeControlParent parent;
    EditorServices services;
    SchematicViewServices* previous = nullptr;
    int viewStandIn = 0;
    CProbeInst* probe = nullptr;
    std::vector<Record> records;
};

TEST_F(MultiLineEditTest, StoredFormsLoadByIdAndVersionAndSaveAsPairs)
{
    // Width, height, text, a count of two, then the pairs (1, 5) and (3, 7). The older array form
    // of the same markers is 0, 5, 0, 7: each non-zero entry becomes its zero-based index and its
    // value, and zeros are dropped.
    const std::vector<BYTE> current = Bytes({Float(12), Float(20), Text("ab"), Int(2), Int(1), Int(5), Int(3), Int(7)});
    const struct {
        const char* name;
        int typeId;
        int16_t version;
        std::vector<BYTE> stored;
        std::vector<BYTE> saved; // after the common record
        float width, height;
    } cases[] = {
        {"the old id keeps only the text", 25, kVersion, Text("ab"),
         Bytes({Float(10), Float(14), Text("ab"), Int(0)}), 10, 14},
        {"before markers", 236, 143, Bytes({Float(12), Float(20), Text("ab")}),
         Bytes({Float(12), Float(20), Text("ab"), Int(0)}), 12, 20},
        {"markers as an array", 236, 150, Bytes({Float(12), Float(20), Text("ab"), Int(4), Int(0), Int(5), Int(0), Int(7)}),
         current, 12, 20},
        {"an array at 144", 236, 144, Bytes({Float(12), Float(20), Text("ab"), Int(4), Int(0), Int(5), Int(0), Int(7)}),
         current, 12, 20},
        {"markers as pairs", 236, kVersion, current, current, 12, 20},
        {"a NaN size gives the smallest box", 236, kVersion,
         Bytes({Float(std::nanf("")), Float(-5), Text("ab"), Int(0)}), Bytes({Float(1), Float(2), Text("ab"), Int(0)}),
         1, 2},
    };
    // A probe's save supplies the part that comes before the edit's own fields. Its first two
    // bytes are left off, since LoadFromBytes is given the record without them.
    const std::vector<BYTE> common = [&] {
        const std::vector<BYTE> all = SaveToBytes(*bench.Make<CProbeInst>(kProbeType));
        return std::vector<BYTE>(all.begin() + 2, all.end());
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstMultiLineEdit* edit = Edit(c.typeId);
        const size_t triggers = probe->triggers.size();
        std::vector<BYTE> record = common;
        if (c.version < 121)
            record.erase(record.begin(), record.begin() + 2);
        record.insert(record.end(), c.stored.begin(), c.stored.end());
        LoadFromBytes(*edit, record, c.version);
        EXPECT_EQ(edit->GetTypeId(), 236);
        EXPECT_EQ(edit->GetState().text, CString("ab"));
        // NaN compares unequal to everything, so this check would also fail if a stored NaN were
        // kept as the width.
        EXPECT_EQ(edit->GetBoxWidth(), c.width);
        EXPECT_EQ(edit->GetBoxHeight(), c.height);
        EXPECT_EQ(probe->triggers.size(), triggers); // loading sends nothing
        const std::vector<BYTE> saved = SaveToBytes(*edit);
        // Only the tail is compared, which leaves out the common part in front of the edit's own
        // fields.
        EXPECT_EQ(std::vector<BYTE>(saved.end() - long(c.saved.size()), saved.end()), c.saved);
    }
}

TEST_F(MultiLineEditTest, AMarkerCountBelowZeroOrBeyondTheRecordFailsTheLoad)
{
    // Two integers follow the count, enough for one pair. A count of 3 therefore runs past the
    // end, and 0x7FFFFFFF would also overflow a 32-bit byte size computed from it.
    for (int32_t count : {-1, 3, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        CInstMultiLineEdit* edit = Edit();
        const std::vector<BYTE> all = SaveToBytes(*bench.Make<CProbeInst>(kProbeType));
        std::vector<BYTE> record(all.begin() + 2, all.end());
        const std::vector<BYTE> fields = Bytes({Float(12), Float(20), Text("ab"), Int(count), Int(1), Int(2)});
        record.insert(record.end(), fields.begin(), fields.end());
        EXPECT_THROW(LoadFromBytes(*edit, record, kVersion), CArchiveException);
        EXPECT_EQ(edit->GetState().text, CString()); // nothing half-read is kept
    }
}

TEST_F(MultiLineEditTest, TheTextIsReadByTheMultiLineRules)
{
    CInstMultiLineEdit* edit = Edit();
    // Used as an argument, so the new text is in place before the reading method runs, and each
    // read gets a fresh call id.
    const auto text = [&](const char* t) {
        CMultiLineEditStateData state(CMultiLineStateData{t, {}, 0});
        edit->SetData(&state);
        return edit->NextTriggerId();
    };
    EXPECT_TRUE(edit->R2L_GetBoolean(text("yes"), 0));
    EXPECT_FALSE(edit->R2L_GetBoolean(text(" yes"), 0));
    // The number after the comma is multiplied by the 8 passed to R2L_GetFont: 2 * 8 = 16. Without
    // a comma the name is not used either, and the result is Arial at 8.
    const struct {
        const char* text;
        const char* family;
        float size;
    } fonts[] = {{"Tahoma,2", "Tahoma", 16}, {"Tahoma", "Arial", 8}};
    for (const auto& f : fonts) {
        Gdiplus::Font* font = edit->R2L_GetFont(text(f.text), 8, 0);
        ASSERT_EQ(font->GetLastStatus(), Gdiplus::Ok) << f.text;
        EXPECT_FLOAT_EQ(font->GetSize(), f.size) << f.text;
        Gdiplus::FontFamily expected(f.family), family;
        font->GetFamily(&family);
        WCHAR a[Gdiplus::FamilyNameLength] = {}, b[Gdiplus::FamilyNameLength] = {};
        expected.GetFamilyName(a);
        family.GetFamilyName(b);
        EXPECT_EQ(std::u16string(a), std::u16string(b)) << f.text;
    }
    // The leading t gives blue an alpha of 0x80.
    EXPECT_EQ(*edit->R2L_GetColor(text("tblue"), 0), 0x800000FFu);
    // A line break after a comma neither ends the list nor adds an entry.
    text("1,2,\r\n3");
    EXPECT_EQ(*edit->R2L_GetFloatArray(edit->NextTriggerId(), 0), (std::vector<float>{1, 2, 3}));
}

TEST_F(MultiLineEditTest, TriggersAndMidiReplaceTheTextAndSendIt)
{
    CInstMultiLineEdit* edit = Edit();
    auto* source = bench.Make<CTestValueSource>(kTestSource);
    Link(source, 0, edit, 0);
    const size_t before = probe->triggers.size();
    source->text = "new";
    edit->L2R_TriggerId(edit->NextTriggerId(), 0);
    EXPECT_EQ(edit->GetState().text, CString("new"));
    EXPECT_EQ(probe->triggers.size(), before + 1);
    // A fresh call id is used, so the silence comes from the equal text and not from a repeated
    // id.
    edit->L2R_TriggerId(edit->NextTriggerId(), 0); // the same text sends nothing
    EXPECT_EQ(probe->triggers.size(), before + 1);

    // The low four bits of the status hold a zero-based channel, so 0xC4 is a program change shown
    // as ch=5. The 0xA0 message leaves the previous text standing.
    const struct {
        BYTE status, data1, data2;
        const char* shown;
    } midi[] = {{0xC4, 5, 0, "PROGCHG data1=5 data2=0 ch=5"}, {0xA0, 1, 2, "PROGCHG data1=5 data2=0 ch=5"}};
    for (const auto& m : midi) {
        CMidiMessage message;
        message.InitShort(m.status, m.data1, m.data2);
        edit->L2R_Midi(edit->NextTriggerId(), &message, 0);
        EXPECT_EQ(edit->GetState().text, CString(m.shown));
    }
    // One trigger came from "new" and one from the program change; the 0xA0 message added none.
    EXPECT_EQ(probe->triggers.size(), before + 2);
    EXPECT_TRUE(edit->QueuesMidi());
}

TEST_F(MultiLineEditTest, AClickOpensTheEditorOverTheBoxWithTheCaretAtTheClick)
{
    ShowView();
    CInstMultiLineEdit* edit = Edit(); // at (3, 4): the box (4, 4, 10, 14), zoom 8, scrolled (4, 10)
    CMouseEvent event;
    event.kind = mouseLDown;
    event.x = 5.5f;
    event.y = 6.0f;
    edit->SchematicMouseEvent(&event);
    ASSERT_EQ(services.requests.size(), 1u);
    const CodeEditorRequest& request = services.requests[0];
    // Box position times zoom less the offset, which is in pixels: 4 * 8 - 4 = 28 across and 4 * 8
    // - 10 = 22 down. The size is only scaled: 10 * 8 and 14 * 8.
    EXPECT_EQ(request.pixels.X, 28);
    EXPECT_EQ(request.pixels.Y, 22);
    EXPECT_EQ(request.pixels.Width, 80);
    EXPECT_EQ(request.pixels.Height, 112);
    EXPECT_TRUE(request.hasClick);
    // The click is relative to the box's corner, in pixels: (5.5 - 4) * 8 = 12 and (6 - 4) * 8 =
    // 16.
    EXPECT_EQ(request.click.X, 12);
    EXPECT_EQ(request.click.Y, 16);
    EXPECT_EQ(services.opened, edit);
    edit->SchematicMouseEvent(&event); // open already
    EXPECT_EQ(services.requests.size(), 1u);

    // While it is open, triggers do not replace the text.
    auto* source = bench.Make<CTestValueSource>(kTestSource);
    Link(source, 0, edit, 0);
    source->text = "ignored";
    edit->L2R_TriggerId(edit->NextTriggerId(), 0);
    EXPECT_EQ(edit->GetState().text, CString());

    CMultiLineStateData before{"", {}, 0};
    CMultiLineStateData after{"typed", {{2, 1}}, 0};
    // Finishing stores the new state, sends one record holding both texts to the host and marks
    // the editor closed.
    edit->OnEditFinished(&before, &after);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, kCodeCommitNotify);
    EXPECT_EQ(records[0].oldText, "");
    EXPECT_EQ(records[0].newText, "typed");
    EXPECT_EQ(edit->GetState().text, CString("typed"));
    EXPECT_FALSE(edit->IsEditorOpen());
}

TEST_F(MultiLineEditTest, WithoutAViewWindowNothingOpensAndAnEndKeepsTheText)
{
    // ShowView is not called here, so the click asks for no editor.
    CInstMultiLineEdit* edit = Edit();
    CMouseEvent event;
    edit->SchematicMouseEvent(&event);
    EXPECT_TRUE(services.requests.empty());
    CMultiLineStateData after{"kept", {}, 0};
    // With no state from before the edit, no commit record is sent, yet the final text is still
    // stored.
    edit->OnEditFinished(nullptr, &after);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(edit->GetState().text, CString("kept"));
    // GetData hands over an object the caller must delete. The reference cast below throws if its
    // type is wrong, which fails the test.
    std::unique_ptr<CStateData> state(edit->GetData());
    EXPECT_EQ(dynamic_cast<CMultiLineEditStateData&>(*state).GetState().text, CString("kept"));
}

TEST_F(MultiLineEditTest, TheBoxKeepsItsSmallestSizeAndItsOutputAtTheRightEdge)
{
    // SetSize takes the outer size: the box is 4 narrower and 2 lower, so 14 by 16 gives 10 by 14.
    // Results below 1 by 2, and NaN, end at 1 by 2. The output sits at the box width plus 2.
    const struct {
        float w, h, width, height;
        int16_t outputX;
    } cases[] = {{14, 16, 10, 14, 12}, {3, 1, 1, 2, 3}, {std::nanf(""), std::nanf(""), 1, 2, 3}};
    for (const auto& c : cases) {
        CInstMultiLineEdit* edit = Edit();
        edit->SetSize(c.w, c.h);
        EXPECT_EQ(edit->GetBoxWidth(), c.width);
        EXPECT_EQ(edit->GetBoxHeight(), c.height);
        EXPECT_EQ(edit->GetOutputConnector(0)->GetXOffset(), c.outputX);
        // The box starts one unit right of the component's x of 3. The outside point at 3.5 misses
        // it by x alone, as its y of 5 lies within even the smallest box.
        Gdiplus::PointF inside(3 + 1 + c.width / 2, 4 + c.height / 2), outside(3 + 0.5f, 5);
        EXPECT_NE(edit->SchematicHitTest(&inside), nullptr);
        EXPECT_EQ(edit->SchematicHitTest(&outside), nullptr);
    }
}

} // namespace
