// The edit box as far as it is built: its value types and their texts, the commit that
// applies the text and sends a trigger, values passing through from its input, and its
// stored record by file version.
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/EditNumber.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMidiMessage.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "tests/components/gui/controls/EditBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Given to loads of records in the current form; CommonRecord also defaults to it, which keeps the
// position as two words.
constexpr int16_t kVersion = 157;

TEST(AllEditTest, TheIdChoosesTheValueTypeAndTheFirstText)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // The ids 117, 118 and 119 give a component that carries 88, 11 or 29 instead, so a record
    // saved from it holds the current id. Boolean is the one type here that starts with a narrower
    // box, 6 units instead of 10.
    const struct {
        int requested, carried, valueType;
        const char* text;
        float width;
    } cases[] = {
        {11, 11, CInstAllEdit::kFloat, "0", 10},   {29, 29, CInstAllEdit::kInt, "0", 10},
        {88, 88, CInstAllEdit::kString, "", 10},   {406, 406, CInstAllEdit::kBoolean, "False", 6},
        {117, 88, CInstAllEdit::kString, "", 10},  {118, 11, CInstAllEdit::kFloat, "0", 10},
        {119, 29, CInstAllEdit::kInt, "0", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        CInstAllEdit* edit = bench.Edit(c.requested);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetTypeId(), c.carried);
        EXPECT_EQ(edit->GetValueType(), c.valueType);
        EXPECT_EQ(edit->GetEditText(), CString(c.text));
        EXPECT_EQ(edit->GetBoxWidth(), c.width);
    }
}

TEST(AllEditTest, CommitAppliesTheTextPrintsItAnewAndSendsAFreshTrigger)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // A Float prints six significant digits with a three-digit exponent, so 16777217 shows as
    // 1.67772e+007. An Int drops the fraction toward zero, so -7.9 gives -7, and 1e12, which is
    // out of range, gives the lowest int. Text that is no number gives 0, the comma in "3,5"
    // included. A Boolean is true for the exact text "True", so "true" turns into "False".
    const struct {
        int typeId;
        const char* typed;
        const char* shown;
    } cases[] = {
        {11, "2.5", "2.5"},      {11, " 1e3 ", "1000"}, {11, "0.1", "0.1"},
        {11, "abc", "0"},        {11, "3,5", "0"},      {11, "16777217", "1.67772e+007"},
        {29, "7.9", "7"},        {29, "-7.9", "-7"},    {29, "abc", "0"},
        {29, "1e12", "-2147483648"},{406, "True", "True"}, {406, "true", "False"},
        {88, "some text", "some text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in type " + std::to_string(c.typeId));
        CInstAllEdit* edit = bench.Edit(c.typeId);
        auto* probe = bench.Create<CProbeInst>(kProbe);
        Connect(edit, 0, probe, 0);
        const size_t linked = probe->triggers.size(); // what the new link sent
        edit->SetEditText(c.typed);
        EXPECT_EQ(probe->triggers.size(), linked); // setting the text sends nothing
        edit->CommitEditText();
        EXPECT_EQ(edit->GetEditText(), CString(c.shown));
        // Committing the text that was just printed must leave it as it is, or repeated commits
        // would drift. It must also send a trigger although nothing changed, which is why two more
        // triggers than at the start are expected.
        edit->CommitEditText();
        ASSERT_EQ(probe->triggers.size(), linked + 2);
        // Each commit takes a new trigger id, so a receiver can tell the second commit from a
        // repeat of the first.
        EXPECT_NE(probe->triggers[linked].id, probe->triggers[linked + 1].id);
        EXPECT_EQ(edit->GetEditText(), CString(c.shown));
    }
}

TEST(AllEditTest, ValuesAreAnsweredAndPassThroughFromTheInput)
{
    ScopedEngineSettings settings;
    EditBench bench;
    CInstAllEdit* edit = bench.Edit(11);
    // A second Float edit serves as the receiver: a pull on it travels back through the link to
    // the first edit, so the checks cover the answer that another component really gets.
    auto* sink = bench.Create(11);
    Connect(edit, 0, sink, 0);
    edit->SetEditText("4.25");
    edit->CommitEditText();
    EXPECT_EQ(PullFloat(sink), 4.25f);
    EXPECT_EQ(PullInt(sink), 4);

    // From here the first edit has a source of its own, and the committed 4.25 no longer decides
    // the answer: the pull goes on to the source, and the value that comes back also replaces the
    // shown text.
    auto* source = bench.Create<CValueInst>(kFloatSource);
    source->floatValue = 9.5f;
    Connect(source, 0, edit, 0);
    EXPECT_EQ(PullFloat(sink), 9.5f); // a new pull takes the input's value
    EXPECT_EQ(edit->GetEditText(), CString("9.5"));
    // No pull follows this change. The trigger alone has to make the edit fetch -1 and show it.
    source->floatValue = -1.0f;
    Trigger(source);
    EXPECT_EQ(edit->GetEditText(), CString("-1"));
}

TEST(AllEditTest, NumbersReadInTheCLocale)
{
    // The whole text has to be one finite number, with white space allowed around it. So "  8  "
    // reads as 8, while "1,5", "1.5x", "inf", "nan" and the empty text each give 0 instead of the
    // part that could be read.
    for (auto [text, value] : std::initializer_list<std::pair<const char*, double>>{
             {"1.5", 1.5}, {"+2", 2}, {"-0.25", -0.25}, {"1,5", 0}, {"", 0}, {"1.5x", 0},
             {"inf", 0}, {"nan", 0}, {"  8  ", 8}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadEditNumber(text), value);
    }
}

// A committed text is an expression; one that does not parse, or has no finite value,
// holds 0.
TEST(AllEditTest, CommittedExpressionsHoldTheirValue)
{
    ScopedEngineSettings settings;
    EditBench bench;
    struct Case {
        int typeId;
        const char* text;
        double value;
    };
    // The k suffix multiplies by 1000, so "1k/4" is 250. Powers group from the left: "2^3^2" is
    // (2^3)^2 = 64, not 2^9 = 512. The minus sign binds tighter than the power, so "-2^2" is
    // (-2)^2 = 4. In an Int, "7/2" is worked out as 3.5 and then cut to 3, and "0x1F+1" is 31 + 1
    // = 32.
    const Case cases[] = {
        {11, "1k/4", 250}, {11, "2^3^2", 64}, {11, "1k + 2", 0}, {11, "1/0", 0},
        {29, "0x1F+1", 32}, {29, "7/2", 3}, {29, "max(1)", 0}, {29, "-2^2", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CInstAllEdit* edit = bench.Edit(c.typeId);
        // The receiver has the same type as the edit, so the pull below asks for the value in the
        // edit's own type and no conversion between types takes part.
        auto* sink = bench.Create(c.typeId);
        Connect(edit, 0, sink, 0);
        edit->SetEditText(c.text);
        edit->CommitEditText();
        if (c.typeId == 11)
            EXPECT_EQ(PullFloat(sink), float(c.value));
        else
            EXPECT_EQ(PullInt(sink), int(c.value));
    }
}

// The record after the common part: width, properties flag, link byte by file version,
// then the value of the component's type.
TEST(AllEditTest, StoredRecordRoundTripsEveryValueType)
{
    ScopedEngineSettings settings;
    EditBench bench;
    for (auto [typeId, text] : std::initializer_list<std::pair<int, const char*>>{
             {11, "-3.75"}, {29, "-42"}, {88, "RED,2"}, {406, "True"}}) {
        SCOPED_TRACE(typeId);
        CInstAllEdit* edit = bench.Edit(typeId);
        // The size given here covers 4 units more than the box, so 16 leaves the box width of 12
        // that is checked after the load.
        edit->SetSize(16.0f, 4.0f);
        edit->SetEditText(text);
        edit->CommitEditText();
        const std::vector<BYTE> saved = SaveToBytes(*edit);
        CInstAllEdit* loaded = bench.Edit(typeId);
        // SaveToBytes puts a two-byte type id in front, while the load starts after it, so the
        // first two bytes are skipped.
        LoadFromBytes(*loaded, std::vector<BYTE>(saved.begin() + 2, saved.end()), kVersion);
        EXPECT_EQ(loaded->GetEditText(), CString(text));
        EXPECT_EQ(loaded->GetBoxWidth(), 12.0f);
        // Comparing the second save with the first covers the fields that have no check of their
        // own here, such as the properties flag and the link byte.
        EXPECT_EQ(SaveToBytes(*loaded), saved);
    }
}

// The common record (position and name) of a component at 0, 0, without its type id:
// before version 121 the position is two bytes, from then on two words.
std::vector<BYTE> CommonRecord(EditBench& bench, int16_t version = kVersion)
{
    // A probe serves as the model because what it saves after its type id is used here as the
    // common part alone; a component type with fields of its own would add them to the record.
    const std::vector<BYTE> common = SaveToBytes(*bench.Create(kProbe));
    std::vector<BYTE> record(common.begin() + 2, common.end());
    // At 0, 0 the two words are four zero bytes, and dropping two of them leaves the two zero
    // bytes of the older form. This shortcut works because the position is zero; any other
    // position would have to be converted.
    if (version < 121)
        record.erase(record.begin(), record.begin() + 2);
    return record;
}

TEST(AllEditTest, OlderRecordsReadWhatTheirVersionHolds)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // The fields grow with the version: 3 holds the value alone and leaves the default width of
    // 10, 4 puts a float width in front, 53 adds the properties flag and 54 the link byte. Numbers
    // are little-endian, so 0, 0, 0x40, 0x41 is the float 0x41400000, which is 12. A width below
    // 1, or one that is not a number, becomes 1.
    const struct {
        int16_t version;
        std::vector<BYTE> fields; // after the common record
        float width;
        bool flag;
    } cases[] = {
        {3, {7, 0, 0, 0}, 10, false},                                  // the value only
        {4, {0, 0, 0x40, 0x41, 7, 0, 0, 0}, 12, false},                // width 12
        {53, {0, 0, 0, 0x3f, 1, 7, 0, 0, 0}, 1, true},                 // width 0.5 gives 1
        {54, {0, 0, 0x40, 0x41, 0, 0, 7, 0, 0, 0}, 12, false},
        {54, {0, 0, 0xC0, 0x7F, 0, 0, 7, 0, 0, 0}, 1, false},          // width NaN gives 1
        {54, {0, 0, 0x80, 0xBF, 0, 0, 7, 0, 0, 0}, 1, false},          // width -1 gives 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<BYTE> bytes = CommonRecord(bench, c.version);
        bytes.insert(bytes.end(), c.fields.begin(), c.fields.end());
        CInstAllEdit* edit = bench.Edit(29);
        LoadFromBytes(*edit, bytes, c.version);
        // The value is the last field, so reading 7 also shows that the fields before it were
        // taken at their right length; one byte too many or too few would give another number.
        EXPECT_EQ(edit->GetEditText(), CString("7"));
        EXPECT_EQ(edit->GetBoxWidth(), c.width);
        EXPECT_EQ(edit->HasPropertiesFlag(), c.flag);
    }
}

TEST(AllEditTest, AShortRecordFailsTheLoadClearly)
{
    ScopedEngineSettings settings;
    EditBench bench;
    CInstAllEdit* edit = bench.Edit(88);
    edit->SetEditText("kept text");
    edit->CommitEditText();
    const std::vector<BYTE> saved = SaveToBytes(*edit);
    // The text has nine characters, so cutting one to seven bytes ends the record inside them,
    // after a length byte that still promises nine. The load has to throw instead of accepting a
    // shorter text.
    for (size_t cut = 1; cut < 8; ++cut) {
        SCOPED_TRACE(cut);
        CInstAllEdit* loaded = bench.Edit(88);
        EXPECT_THROW(LoadFromBytes(*loaded, std::vector<BYTE>(saved.begin() + 2, saved.end() - long(cut)),
                                   kVersion),
                     CArchiveException);
    }
}

// A schematic whose edit keeps a properties relink (a layout entry and a target order)
// loads, and saves the record back byte for byte.
TEST(AllEditTest, AStoredRelinkLoadsAndSavesBackUnchanged)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // Each of the two lists starts with its count, so the loader knows where the layout entries
    // end and the target order begins. Floats and counts are little-endian: 0, 0, 0x20, 0x41 is
    // 10. The String's value comes last as a length byte and its characters, so "hi" reads
    // correctly when the relink before it was consumed to its exact end.
    const std::vector<BYTE> fields = {
        0, 0, 0x20, 0x41, 1, 1,                   // width 10, properties on, a relink follows
        1, 0, 0, 0,                               // one layout entry:
        0, 0, 0, 0x40, 0, 0, 0x40, 0x40,          //   x 2, y 3
        5, 0, 0, 0, 6, 0, 0, 0,                   //   width 5, height 6
        0, 0, 0xE0, 0x40, 0, 0, 0, 0x41,          //   area 7 by 8
        1, 0, 4, 0, 0,                            //   edge flags, no explicit area
        2, 0, 0, 0, 1, 0, 0, 0,                   // target order 1, 0
        2, 'h', 'i',                              // the String's value
    };
    std::vector<BYTE> bytes = CommonRecord(bench);
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    CInstAllEdit* edit = bench.Edit(88);
    ASSERT_NO_THROW(LoadFromBytes(*edit, bytes, kVersion));
    EXPECT_EQ(edit->GetEditText(), CString("hi"));
    EXPECT_TRUE(edit->HasPropertiesFlag());
    ASSERT_NE(edit->GetRelink(), nullptr);
    const std::vector<BYTE> saved = SaveToBytes(*edit);
    // The saved type id is left out, as the hand-made bytes start with the common record.
    EXPECT_EQ(std::vector<BYTE>(saved.begin() + 2, saved.end()), bytes);
}

} // namespace

namespace {

// A String edit linked to an input of another type answers it by reading its text.
TEST(AllEditTest, AStringEditAnswersOtherTypesByReadingItsText)
{
    // GDI+ must be running before the first pen or string format is made, so the start comes ahead
    // of the bench.
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    ScopedEngineSettings settings;
    EditBench bench;
    CInstAllEdit* edit = bench.Edit(88);
    // Commits the text and returns a new trigger id. The id matters as much as the text, since a
    // pull with a new id counts as a new request and not as a repeat of the one before.
    const auto answer = [&](const char* text) {
        edit->SetEditText(text);
        edit->CommitEditText();
        return edit->NextTriggerId();
    };
    // The leading t makes the named colour half transparent: grey is 0x808080, and the alpha byte
    // becomes 0x80 instead of 0xFF.
    EXPECT_EQ(*edit->R2L_GetColor(answer("tgrey"), 0), 0x80808080u);
    // The second item is the width in grid units, scaled by the zoom passed in: 2 units at zoom 8
    // make a pen 16 wide.
    Gdiplus::Pen* pen = edit->R2L_GetPen(answer("RED,2,dot"), 8.0f, 0);
    ASSERT_NE(pen, nullptr);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 16.0f);
    EXPECT_EQ(pen->GetDashStyle(), Gdiplus::DashStyleDot);
    const Gdiplus::RectF* area = edit->R2L_GetArea(answer("1,2"), 0);
    EXPECT_EQ(area->X, 1.0f);
    EXPECT_EQ(area->Height, 2.0f);
    EXPECT_EQ(edit->R2L_GetStringFormat(answer("0,center,bottom"), 0)->GetAlignment(),
              Gdiplus::StringAlignmentCenter);

    // An item left empty still holds its place as 0, so "1,,2" gives three numbers. If it were
    // skipped, the later numbers would move up by one index.
    answer("1,,2");
    ASSERT_NE(edit->R2L_GetFloatArray(edit->NextTriggerId(), 0), nullptr);
    EXPECT_EQ(*edit->R2L_GetFloatArray(edit->NextTriggerId(), 0), (std::vector<float>{1, 0, 2}));
    answer("4,5");
    EXPECT_EQ(*edit->R2L_GetIntArray(edit->NextTriggerId(), 0), (std::vector<int>{4, 5}));
    EXPECT_EQ(*edit->R2L_GetFloatArray(edit->NextTriggerId(), 0), (std::vector<float>{4, 5}));
    // An empty text answers a request for a string array with null, not with an array of one empty
    // string, so a receiver has to test the pointer.
    answer("");
    EXPECT_EQ(edit->R2L_GetStringArray(edit->NextTriggerId(), 0), nullptr);
}

TEST(AllEditTest, MidiShowsAsTextAndEveryMessagePassesATriggerOn)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // The low four bits of the status byte are the channel counted from 0, shown counted from 1,
    // so 0x90 shows ch=1. For the pitch bend the shown number is the second data byte, 64 here,
    // the middle of its range.
    const struct {
        BYTE status, data1, data2;
        const char* shown;
    } cases[] = {
        {0x90, 60, 100, "NOTEON note=60 vel=100 ch=1"},
        {0xE0, 0, 64, "PBEND bend=64 ch=1"},
        {0xA0, 60, 10, "before"}, // polyphonic pressure shows nothing
    };
    for (const auto& c : cases) {
        CInstAllEdit* edit = bench.Edit(88);
        auto* probe = bench.Create<CProbeInst>(kProbe);
        Connect(edit, 0, probe, 0);
        edit->SetEditText("before");
        // Counted after the link and the text are set, so the one trigger expected below can come
        // from nothing but the message.
        const size_t before = probe->triggers.size();
        CMidiMessage message;
        message.InitShort(c.status, c.data1, c.data2);
        const CallId id = edit->NextTriggerId();
        edit->L2R_Midi(id, &message, 0);
        EXPECT_EQ(edit->GetEditText(), CString(c.shown)) << c.shown;
        ASSERT_EQ(probe->triggers.size(), before + 1) << c.shown;
        // The message's own id is passed on, unlike a commit, which draws a new one. A receiver
        // therefore sees the trigger as part of the same call.
        EXPECT_EQ(probe->triggers.back().id, id);
        EXPECT_TRUE(edit->QueuesMidi());
    }
}

TEST(AllEditTest, ChangingEitherConnectorsTypeChangesTheWholeComponent)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // The text is carried over by reading it in the new type: "2.5" becomes the Int 2, "abc"
    // becomes the Float 0, and "7" becomes False because it is not the text "True". A Float that
    // turns into a String keeps its text as it stands.
    const struct {
        int from;
        const char* text;
        bool viaInput;
        int type;
        int typeId;
        const char* shown;
    } cases[] = {
        {88, "abc", false, ctFloat, 11, "0"},
        {88, "2.5", true, ctInt, 29, "2"},
        {11, "1.5", false, ctString, 88, "1.5"},
        {29, "7", true, ctBoolean, 406, "False"},
        {11, "1.5", false, ctMidi, 11, "1.5"}, // not an edit type: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CInstAllEdit* edit = bench.Edit(c.from);
        edit->SetEditText(c.text);
        edit->CommitEditText();
        // A change of type must not reset the box to the default of the new type. The Boolean row
        // shows it: a new Boolean edit is 6 wide, but this one keeps its 10.
        const float width = edit->GetBoxWidth();
        if (c.viaInput)
            edit->SetInputType(0, c.type);
        else
            edit->SetOutputType(0, c.type);
        EXPECT_EQ(edit->GetTypeId(), c.typeId);
        EXPECT_EQ(edit->GetEditText(), CString(c.shown));
        EXPECT_EQ(edit->GetBoxWidth(), width);
        // One connector was set, yet both must have the same type afterwards, since the value
        // passes from the input to the output. In the refused Midi row both stay Float.
        EXPECT_EQ(edit->GetInputConnector(0)->GetType(), edit->GetOutputConnector(0)->GetType());
    }
    EXPECT_EQ(bench.Edit(11)->GetAllowedOutputTypes(0), (std::vector<int>{ctFloat, ctInt, ctString, ctBoolean}));
}

} // namespace

namespace {

// Hand-made bodies of the four types load to their value and save back byte for byte.
TEST(AllEditTest, HandMadeBodiesOfEachTypeSaveBackByteForByte)
{
    ScopedEngineSettings settings;
    EditBench bench;
    // These bytes do not come from the component's own save, so an error made alike in saving and
    // loading would still show up. The Float is 0x40200000, which is 2.5; the Int is 0xFFFFFFD6,
    // which is -42; the String has a length byte first; the Boolean is one byte.
    const struct {
        int typeId;
        std::vector<BYTE> value;
        const char* shown;
    } cases[] = {
        {11, {0, 0, 0x20, 0x40}, "2.5"},
        {29, {0xD6, 0xFF, 0xFF, 0xFF}, "-42"},
        {88, {2, 'a', 'b'}, "ab"},
        {406, {1}, "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        std::vector<BYTE> bytes = CommonRecord(bench);
        const std::vector<BYTE> part = {0, 0, 0x40, 0x41, 0, 0}; // width 12, no properties
        bytes.insert(bytes.end(), part.begin(), part.end());
        bytes.insert(bytes.end(), c.value.begin(), c.value.end());
        CInstAllEdit* edit = bench.Edit(c.typeId);
        LoadFromBytes(*edit, bytes, kVersion);
        EXPECT_EQ(edit->GetEditText(), CString(c.shown));
        const std::vector<BYTE> saved = SaveToBytes(*edit);
        EXPECT_EQ(std::vector<BYTE>(saved.begin() + 2, saved.end()), bytes);
    }
}

} // namespace
