// The external-library component over the recording test library: what a call passes
// for each row type, what the outputs read back, rows removed, the stored body with and
// without embedded bytes, unloading, the two call roads and the run modes' stored paths.
#include "tests/components/system/dll/ExternalDllBench.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiThread.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Exercises the component through its numbered connectors: a test loads a stored body into a
// bench, links sources to inputs, triggers them, and then compares what the library was passed
// with what the outputs answer. Inputs 0 to 5 are path, function name, embed flag, unload, call
// and Ruby call; rows start at input 6, and a row's output has the same index as its input. A row
// takes its value when its input is triggered, so the rows are triggered before input 4 makes the
// call. Outputs 0 and 1 tell whether library and function were found, and output 2 shows the embed
// flag. The recorder watches the library loaded from its path, so calls into a copy loaded from
// memory leave its count at zero.
const char* const kRowsLibrary = CORVANE_ROWS_LIBRARY;
const char* const kMarkerLibrary = CORVANE_MARKER_LIBRARY;
constexpr int kRow = CInstExternalDll::kFirstRow;

// Reads the value held in the slot itself, not what the slot points at: the pointer's own leading
// bytes are copied into a T. T must be no larger than a pointer, or the copy would read past the
// parameter.
template <class T> T SlotValue(void* slot)
{
    T value{};
    std::memcpy(&value, &slot, sizeof value);
    return value;
}

// Decodes an array row's block: a 4-byte count, then that many 4-byte elements. For {1.5, -2} that
// is the count 2 and 8 bytes of floats. T must be 4 bytes wide and the block non-null, so rows
// expected to pass null are compared directly instead.
template <class T> std::vector<T> BlockValues(void* block)
{
    int32_t count = 0;
    std::memcpy(&count, block, 4);
    std::vector<T> values(static_cast<size_t>(count));
    std::memcpy(values.data(), static_cast<char*>(block) + 4, size_t(count) * 4);
    return values;
}

// A file that cannot be opened gives an empty vector rather than an error, so a caller that
// indexes the bytes has to check the size first.
std::vector<uint8_t> FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class ExternalDllTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to read
    // counts from a library that did not load.
    void SetUp() override { ASSERT_TRUE(recorder.Loaded()); }

    // Members are built in this order and destroyed in reverse, so the settings are in place
    // before the bench exists and outlast it.
    ScopedEngineSettings settings;
    ExternalDllBench bench;
    RowRecorder recorder{kRowsLibrary};
};

TEST_F(ExternalDllTest, NoRowsPassCountZeroAndTwoNullArrays)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows"});
    // The probes are linked before the call so that they catch its triggers: outputs 0 and 1 fire
    // once per call even when there are no rows to fire.
    CProbeInst* found = bench.Probe(dll, 0);
    CProbeInst* function = bench.Probe(dll, 1);
    bench.Trigger(dll, 4);
    EXPECT_EQ(recorder.Calls(), 1);
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_TRUE(recorder.NullArrays());
    EXPECT_EQ(found->triggers.size(), 1u);
    EXPECT_EQ(function->triggers.size(), 1u);
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 0));
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));
}

TEST_F(ExternalDllTest, EachRowTypeReachesTheFunctionAsLaidOutAndComesBack)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows",
                                       {{ctFloat}, {ctInt}, {ctBoolean}, {ctString}, {ctFloatArray},
                                        {ctIntArray}, {ctStringArray}, {ctString}, {ctFloatArray},
                                        {ctStringArray}}});
    // The value is set after Feed has returned, so linking alone cannot have delivered it; the row
    // gets it from the trigger of its input further down.
    bench.Feed(dll, kRow + 0, ctFloat)->floatValue = 2.5f;
    bench.Feed(dll, kRow + 1, ctInt)->intValue = -7;
    bench.Feed(dll, kRow + 2, ctBoolean)->boolValue = true;
    bench.Feed(dll, kRow + 3, ctString)->stringValue = "text";
    bench.Feed(dll, kRow + 4, ctFloatArray)->floats = std::vector<float>{1.5f, -2.0f};
    bench.Feed(dll, kRow + 5, ctIntArray)->ints = std::vector<int>{4, 5, 6};
    bench.Feed(dll, kRow + 6, ctStringArray)->strings = std::vector<CString>{"a", "", "c"};
    // This source keeps its default, which reaches the row as an empty string; the two arrays
    // after it are given but hold no elements. All three are expected to pass null.
    bench.Feed(dll, kRow + 7, ctString);
    bench.Feed(dll, kRow + 8, ctFloatArray)->floats = std::vector<float>{};
    bench.Feed(dll, kRow + 9, ctStringArray)->strings = std::vector<CString>{};
    for (int k = 0; k < 10; ++k)
        bench.Trigger(dll, kRow + k);
    std::vector<CProbeInst*> probes;
    // Linked after the rows have taken their values, so the trigger counts below cover the call
    // alone.
    for (int k = 0; k < 10; ++k)
        probes.push_back(bench.Probe(dll, kRow + k));
    bench.Trigger(dll, 4);

    ASSERT_EQ(recorder.Count(), 10);
    EXPECT_EQ(SlotValue<float>(recorder.Input(0)), 2.5f);
    EXPECT_EQ(SlotValue<int32_t>(recorder.Input(1)), -7);
    EXPECT_EQ(SlotValue<uintptr_t>(recorder.Input(2)), 1u) << "1 in the first byte, the rest of the slot zero";
    EXPECT_STREQ(static_cast<const char*>(recorder.Input(3)), "text");
    EXPECT_EQ(BlockValues<float>(recorder.Input(4)), (std::vector<float>{1.5f, -2.0f}));
    EXPECT_EQ(BlockValues<int32_t>(recorder.Input(5)), (std::vector<int32_t>{4, 5, 6}));
    // A string array is a run of pointer-wide cells: the count in the first 4 bytes of cell 0,
    // then one char pointer for each string. Three strings therefore take four cells.
    void** cells = static_cast<void**>(recorder.Input(6));
    EXPECT_EQ(SlotValue<int32_t>(cells[0]), 3);
    EXPECT_STREQ(static_cast<const char*>(cells[1]), "a");
    EXPECT_EQ(cells[2], nullptr) << "an empty string passes a null cell";
    EXPECT_STREQ(static_cast<const char*>(cells[3]), "c");
    for (int k : {7, 8, 9})
        EXPECT_EQ(recorder.Input(k), nullptr) << "empty row " << k << " passes null";

    // The library echoed its inputs: the outputs read them back, and every row fired once.
    for (CProbeInst* probe : probes)
        EXPECT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(dll->R2L_GetFloat(1, kRow + 0), 2.5f);
    EXPECT_EQ(dll->R2L_GetInt(1, kRow + 1), -7);
    EXPECT_TRUE(dll->R2L_GetBoolean(1, kRow + 2));
    EXPECT_EQ(dll->R2L_GetString(1, kRow + 3), "text");
    EXPECT_EQ(*dll->R2L_GetFloatArray(1, kRow + 4), (std::vector<float>{1.5f, -2.0f}));
    EXPECT_EQ(*dll->R2L_GetIntArray(1, kRow + 5), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(*dll->R2L_GetStringArray(1, kRow + 6), (std::vector<CString>{"a", "", "c"}));
    // A null slot reads back as an empty string for a String row but as a null pointer for an
    // array row, so a reader of array outputs has to test the pointer before using it.
    EXPECT_EQ(dll->R2L_GetString(1, kRow + 7), "");
    EXPECT_EQ(dll->R2L_GetFloatArray(1, kRow + 8), nullptr);
    EXPECT_EQ(dll->R2L_GetStringArray(1, kRow + 9), nullptr);
    // A row asked for another type answers neutrally.
    EXPECT_EQ(dll->R2L_GetFloat(1, kRow + 1), 0.0f);
    // The mismatch rule holds between array types too: this row holds floats, and asking for ints
    // gives null rather than the same bytes read as ints.
    EXPECT_EQ(dll->R2L_GetIntArray(1, kRow + 4), nullptr);
}

TEST_F(ExternalDllTest, OutputsTheLibraryWritesReadAsTheirTypeSays)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctBoolean}, {ctString}, {ctStringArray}}});
    // Laid out like an input string array: cell 0 starts null so that the count 2 copied into its
    // first 4 bytes leaves the rest zero, then come a null string and "x".
    void* cells[] = {nullptr, nullptr, const_cast<char*>("x")};
    const int32_t two = 2;
    std::memcpy(&cells[0], &two, sizeof two);
    void* booleanSlot = nullptr;
    // On a little-endian processor 0x100 puts the 1 in the second byte and leaves the first zero.
    // Reading the slot as a whole int would give true; reading one byte gives false.
    const uint32_t highByte = 0x100;
    std::memcpy(&booleanSlot, &highByte, sizeof highByte);
    // A scripted slot replaces the library's echo for that row. Slot 2 holds the address of the
    // local cells array, which stays in scope until the last read.
    recorder.Script(0, booleanSlot);
    recorder.Script(1, nullptr);
    recorder.Script(2, cells);
    bench.Trigger(dll, 4);
    EXPECT_FALSE(dll->R2L_GetBoolean(1, kRow + 0)) << "only the first byte counts";
    EXPECT_EQ(dll->R2L_GetString(1, kRow + 1), "");
    // The null cell comes back as an empty string, the reverse of the input side, where an empty
    // string is passed as a null cell. The array keeps its length either way.
    EXPECT_EQ(*dll->R2L_GetStringArray(1, kRow + 2), (std::vector<CString>{"", "x"}));
}

TEST_F(ExternalDllTest, BitmapRowsPassUnpaddedPixelsAndComeBackAsBitmaps)
{
    // GDI+ has to be started before the first Bitmap is created, and this fixture's SetUp does not
    // do it.
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); // as the plug-in does
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctBitmap}, {ctBitmap}}});
    // Pixel (2, 1) blue, green, red, in rows the bitmap pads to 12 bytes.
    Gdiplus::Bitmap rgb(3, 2, Gdiplus::PixelFormat24bppRGB);
    {
        Gdiplus::BitmapData data;
        ASSERT_EQ(rgb.LockBits(nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat24bppRGB, &data), Gdiplus::Ok);
        // Three pixels of 3 bytes make 9, rounded up to 12 by the padding. The test depends on
        // that gap: with no padding it could not tell whether the component strips it.
        ASSERT_EQ(data.Stride, 12);
        auto* second = static_cast<uint8_t*>(data.Scan0) + data.Stride;
        // Pixel 2 starts at byte 2 x 3 = 6 of the second row. The three bytes are 30, 20 and 10 in
        // the order blue, green, red.
        std::memcpy(second + 6, "\x1e\x14\x0a", 3);
        rgb.UnlockBits(&data);
    }
    // Half-transparent red: this format stores the red already scaled by alpha, to about 128, so
    // the 255 expected in the block below shows that the component converts to unscaled colour.
    Gdiplus::Bitmap premultiplied(1, 1, Gdiplus::PixelFormat32bppPARGB);
    ASSERT_EQ(premultiplied.SetPixel(0, 0, Gdiplus::Color(128, 255, 0, 0)), Gdiplus::Ok);
    bench.Feed(dll, kRow, ctBitmap)->bitmap = &rgb;
    bench.Feed(dll, kRow + 1, ctBitmap)->bitmap = &premultiplied;
    bench.Trigger(dll, kRow);
    bench.Trigger(dll, kRow + 1);
    bench.Trigger(dll, 4);

    // The block starts with three ints, width, height and bytes per pixel, and the pixels follow
    // directly at byte 12.
    const auto* block = static_cast<const int32_t*>(recorder.Input(0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 3);
    EXPECT_EQ(block[1], 2);
    EXPECT_EQ(block[2], 3) << "bytes per pixel of the pixel format";
    const auto* pixels = reinterpret_cast<const uint8_t*>(block + 3);
    // Pixel (2, 1) of rows 9 bytes long, blue first.
    EXPECT_EQ((std::vector<int>{pixels[15], pixels[16], pixels[17]}), (std::vector<int>{30, 20, 10}));
    const auto* straight = static_cast<const int32_t*>(recorder.Input(1));
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight[2], 4);
    const auto* argb = reinterpret_cast<const uint8_t*>(straight + 3);
    EXPECT_EQ((std::vector<int>{argb[0], argb[1], argb[2], argb[3]}), (std::vector<int>{0, 0, 255, 128}));

    // The echoed block comes back as a bitmap over it, the same object while it stands.
    Gdiplus::Bitmap* out = dll->R2L_GetBitmap(1, kRow);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), 3u);
    EXPECT_EQ(out->GetHeight(), 2u);
    EXPECT_EQ(out->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    Gdiplus::BitmapData data;
    ASSERT_EQ(out->LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data), Gdiplus::Ok);
    // The second row is found through the stride the lock reports, since the rows of a locked
    // bitmap need not be 9 bytes apart.
    const auto* outRow = static_cast<const uint8_t*>(data.Scan0) + data.Stride;
    EXPECT_EQ((std::vector<int>{outRow[6], outRow[7], outRow[8]}), (std::vector<int>{30, 20, 10}));
    out->UnlockBits(&data);
    EXPECT_EQ(dll->R2L_GetBitmap(1, kRow), out);
    // The source was premultiplied, but the block holds unscaled colour, so the bitmap made over
    // it has the plain ARGB format.
    EXPECT_EQ(dll->R2L_GetBitmap(1, kRow + 1)->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);

    // Both shapes must be refused from the header alone, as only one int follows it. The second
    // asks for 65536 x 65536 x 4 = 2^34 bytes, which wraps to 0 in 32-bit arithmetic and would
    // then pass a plain size check.
    int32_t negative[] = {-1, 2, 3, 0};
    int32_t tooLarge[] = {65536, 65536, 4, 0};
    for (int32_t* shape : {negative, tooLarge}) {
        recorder.Script(0, shape);
        bench.Trigger(dll, 4);
        // The null result also shows that the bitmap from the earlier call is not handed out again
        // once the slot points at a bad block.
        EXPECT_EQ(dll->R2L_GetBitmap(1, kRow), nullptr) << shape[0];
    }
}

TEST_F(ExternalDllTest, RemovingARowMovesTheLaterRowsDownWithTheirValues)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctInt}, {ctInt}, {ctInt}}});
    for (int k = 0; k < 3; ++k) {
        bench.Feed(dll, kRow + k, ctInt)->intValue = 10 * (k + 1);
        bench.Trigger(dll, kRow + k);
    }
    // Removes the middle of 10, 20, 30. No input is triggered again before the call, so the 30 now
    // in slot 1 has to have moved down together with its row.
    dll->RemoveRow(kRow + 1);
    bench.Trigger(dll, 4);
    ASSERT_EQ(recorder.Count(), 2);
    EXPECT_EQ(SlotValue<int32_t>(recorder.Input(0)), 10);
    EXPECT_EQ(SlotValue<int32_t>(recorder.Input(1)), 30);
    EXPECT_EQ(dll->R2L_GetInt(1, kRow + 1), 30);
}

TEST_F(ExternalDllTest, AttachingReplaysTheLinkedInputsAndKeepsTheStoredPath)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctInt}, {ctInt}}});
    CValueInst* source = bench.Feed(dll, kRow + 1, ctInt);
    // Row 7's input is not triggered after this, so the 12 seen by the call can only have come
    // from the replay in OnAttach. Row 6 and inputs 0 and 1 have no source.
    source->intValue = 12;
    dll->OnAttach();
    EXPECT_EQ(recorder.Calls(), 0) << "attaching calls nothing";
    bench.Trigger(dll, 4);
    ASSERT_EQ(recorder.Calls(), 1) << "the unlinked path and name inputs left the stored ones";
    EXPECT_EQ(SlotValue<int32_t>(recorder.Input(1)), 12);
}

// The window's services as the handle uses them: each connector command is recorded, and
// the adds and removes of inputs are applied to the component as editing would.
struct RecordedCommand {
    std::string command;
    int index, type;
    bool operator==(const RecordedCommand&) const = default;
};
// Lets GoogleTest print a command readably when the lists differ; it is found because it shares
// the namespace of RecordedCommand.
std::ostream& operator<<(std::ostream& out, const RecordedCommand& c)
{
    return out << c.command << " " << c.index << " " << c.type;
}

// Keeps the component's row count in step with the commands, because the handle works out its next
// command from the rows present. Only "*Add" and "*Delete" change rows; the "$" forms are recorded
// without effect, since one AddRow or RemoveRow already covers both sides of a row.
class CommandRecorder : public SchematicViewServices {
public:
    void ApplyConnectorCommand(CSchematicWnd*, CInst* component, const CString& command, int index, int type) override
    {
        commands.push_back({command.GetString(), index, type});
        auto* dll = static_cast<TestExternalDll*>(component);
        if (command == "*Add")
            dll->AddRow(type);
        else if (command == "*Delete")
            dll->RemoveRow(dll->GetInputCount() - 1);
    }
    std::vector<RecordedCommand> commands;
};

TEST_F(ExternalDllTest, TheHandleAddsAndRemovesRowsThroughTheConnectorCommands)
{
    // At y 4 with six inputs of 2 units each, the inputs end at y 16. The handle's top edge lies
    // 2.25 below that, at 18.25.
    TestExternalDll* dll = bench.Make(10, 4);
    ExternalDllBench::LoadBody(dll, ExternalDllBody{kRowsLibrary, "RecordRows"}.Bytes(), 170);
    struct Point {
        float x, y;
        bool hit;
    };
    // Six inputs: the handle spans x 9.5 to 10.625 and y 18.25 to 19.25.
    for (const Point& p : {Point{10, 18.5f, true}, Point{9.5f, 18.25f, true}, Point{10.625f, 19.25f, true},
                           Point{9.4f, 18.5f, false}, Point{10.7f, 18.5f, false}, Point{10, 18.2f, false},
                           Point{10, 19.3f, false}}) {
        Gdiplus::PointF point(p.x, p.y);
        EXPECT_EQ(dll->SchematicHitTest(&point) != nullptr, p.hit) << p.x << ", " << p.y;
    }

    CommandRecorder window;
    SchematicViewServices* previous = SetSchematicViewServices(&window);
    int windowStandIn = 0;
    // The view only has to be non-null here: the address is passed along as a token, and
    // CommandRecorder ignores the window it is given.
    bench.Bench().Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    auto mouse = [&](int kind, float y) {
        CMouseEvent event;
        event.kind = kind;
        event.x = 10;
        event.y = y;
        dll->SchematicMouseEvent(&event);
    };
    mouse(mouseLDown, 18.5f); // grabbed 2.5 below the inputs
    for (float y : {18.9f, 19.5f})
        mouse(mouseMoveCaptured, y); // within the dead zone, then short of a step
    EXPECT_TRUE(window.commands.empty());
    // The pointer is now 1.6 below where it was grabbed, and that is enough for a row; 1.0 below,
    // in the move before, was not.
    mouse(mouseMoveCaptured, 20.1f); // a row added: the first is a Float
    mouse(mouseMoveCaptured, 22.1f); // another, two units further
    mouse(mouseMoveCaptured, 20.1f); // and the last taken away again
    // One move changes the rows by one step at most in this drag: only a single row exists here,
    // and the fixed inputs stop any further removal.
    mouse(mouseMoveCaptured, 0.0f);  // up past the fixed inputs: the first row goes
    mouse(mouseMoveCaptured, 0.0f);  // no row is left to take
    mouse(mouseLUpCaptured, 0.0f);
    // The indexes fit one numbering with the outputs after the inputs. With six of each, 5 is the
    // last input; after one input is added, 12 is the last output. Adding goes input first,
    // removing goes output first: with eight of each, 15 is the last output and 7 the last input.
    // Only the first row is requested as ctFloat; the next one carries type 0.
    EXPECT_EQ(window.commands, (std::vector<RecordedCommand>{{"*Add", 5, ctFloat},
                                                               {"*Add$", 12, ctFloat},
                                                               {"*Add", 6, 0},
                                                               {"*Add$", 14, 0},
                                                               {"*Delete", 15, 0},
                                                               {"*Delete$", 7, 0},
                                                               {"*Delete", 13, 0},
                                                               {"*Delete$", 6, 0}}));
    EXPECT_EQ(dll->GetInputCount(), kRow);
    mouse(mouseMoveCaptured, 30.0f); // released: nothing more
    EXPECT_EQ(window.commands.size(), 8u);
    bench.Trigger(dll, 4);
    EXPECT_EQ(recorder.Calls(), 1) << "rows and slots stayed in step";
    // The window object is a local, so the view is cleared and the previous services are put back
    // before it goes out of scope.
    bench.Bench().Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

TEST_F(ExternalDllTest, OnlyRowsChangeTypeAndBothSidesFollow)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctFloat}}});
    // The indexes on both sides of the only row are tested: the last fixed input, and one past the
    // end.
    EXPECT_FALSE(dll->IsInputTypeSettable(kRow - 1));
    EXPECT_TRUE(dll->IsInputTypeSettable(kRow));
    EXPECT_FALSE(dll->IsInputTypeSettable(kRow + 1));
    EXPECT_EQ(dll->GetAllowedInputTypes(kRow), (std::vector<int>{ctFloat, ctInt, ctString, ctFloatArray, ctIntArray,
                                                                  ctStringArray, ctBoolean, ctBitmap, ctValue}));
    bench.Feed(dll, kRow, ctFloat)->floatValue = 3.0f;
    bench.Trigger(dll, kRow);
    // The new type reaches the output connector with the same index, and the 3.0 already taken is
    // dropped, so the call passes an all-zero slot instead of float bits read as an int.
    dll->SetInputType(kRow, ctInt);
    EXPECT_EQ(dll->GetOutputConnector(kRow)->GetType(), ctInt);
    bench.Trigger(dll, 4);
    EXPECT_EQ(recorder.Input(0), nullptr) << "the row was cleared";
}

TEST_F(ExternalDllTest, StoredBodiesRoundTripByteExact)
{
    const std::vector<uint8_t> foreign = {'M', 'Z', 0x90, 0, 3, 0, 0, 0, 'P', 'E', 0, 0};
    // One body refers to its library by path alone, the other also carries embedded bytes. The
    // bytes need not load as a library to be kept and written back unchanged.
    const ExternalDllBody bodies[] = {
        {kRowsLibrary, "RecordRows", {{ctFloat, "gain"}, {ctStringArray, "names\\nshown"}}},
        {"C:\\Libraries\\filter.dll", "Process", {{ctInt, "n"}}, true, foreign},
    };
    for (const ExternalDllBody& body : bodies) {
        TestExternalDll* dll = bench.Load(body);
        EXPECT_EQ(ExternalDllBench::SaveBody(dll), body.Bytes());
    }
    // The foreign library is kept but missing: a call finds nothing and harms nothing.
    TestExternalDll* foreignDll = bench.Load(bodies[1]);
    bench.Trigger(foreignDll, 4);
    EXPECT_FALSE(foreignDll->R2L_GetBoolean(1, 0));
    EXPECT_TRUE(foreignDll->R2L_GetBoolean(1, 2)) << "the embed flag stands";
    // Saved again after the failed call, to show that a library that cannot be loaded is not
    // dropped from the body.
    EXPECT_EQ(ExternalDllBench::SaveBody(foreignDll), bodies[1].Bytes());
}

TEST_F(ExternalDllTest, OlderBodiesHaveNoEmbeddedBlock)
{
    ExternalDllBody body{kRowsLibrary, "RecordRows", {{ctInt}}};
    // Loaded as version 134, the component takes the embed flag as off. It still saves in the
    // current layout, which for this body equals Bytes() with the flag off.
    TestExternalDll* dll = bench.Load(body, 134);
    EXPECT_FALSE(dll->KeepsLibraryInside());
    EXPECT_EQ(dll->GetInputCount(), kRow + 1);
    EXPECT_EQ(ExternalDllBench::SaveBody(dll), body.Bytes());
}

TEST_F(ExternalDllTest, BrokenBodiesFailTheLoad)
{
    // The stored order is path, function name, row count, then a type and a name for each row,
    // then the embed flag and the length of the embedded bytes. Each body here breaks one of
    // these: a negative count, 2^30 rows with no data after them, a type rows do not allow, and
    // 1000 embedded bytes where 4 follow.
    const std::vector<BYTE> negativeCount = ArchiveBytes([](CArchive& ar) { ar << CString() << CString() << INT(-1); });
    const std::vector<BYTE> manyRows = ArchiveBytes([](CArchive& ar) { ar << CString() << CString() << INT(1 << 30); });
    const std::vector<BYTE> badType =
        ArchiveBytes([](CArchive& ar) { ar << CString() << CString() << INT(1) << SHORT(ctMidi) << CString(); });
    const std::vector<BYTE> longEmbed =
        ArchiveBytes([](CArchive& ar) { ar << CString() << CString() << INT(0) << BYTE(1) << UINT(1000) << INT(0); });
    for (const std::vector<BYTE>* bytes : {&negativeCount, &manyRows, &badType, &longEmbed}) {
        // A new component for each body, so that nothing left by one refused load can influence
        // the next.
        TestExternalDll* dll = bench.Make();
        EXPECT_ANY_THROW(ExternalDllBench::LoadBody(dll, *bytes, 170));
    }
}

TEST_F(ExternalDllTest, AnEmbeddedLibraryIsCalledFromMemory)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctFloat}}});
    // Feeds the path the body already holds, so that input 0 is linked and triggered before the
    // embed flag is switched on.
    bench.Feed(dll, 0, ctString)->stringValue = kRowsLibrary;
    bench.Trigger(dll, 0);
    bench.Feed(dll, kRow, ctFloat)->floatValue = 4.0f;
    bench.Trigger(dll, kRow);
    CProbeInst* embedProbe = bench.Probe(dll, 2);
    bench.Feed(dll, 2, ctBoolean)->boolValue = true;
    bench.Trigger(dll, 2);
    ASSERT_TRUE(dll->KeepsLibraryInside());
    EXPECT_GE(embedProbe->triggers.size(), 1u);
    bench.Trigger(dll, 4);
    EXPECT_EQ(recorder.Calls(), 0) << "the copy in memory was called, not the one on disk";
    EXPECT_EQ(dll->R2L_GetFloat(1, kRow), 4.0f);
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));
    const std::vector<BYTE> saved = ExternalDllBench::SaveBody(dll);
    // The saved body contains the whole file byte for byte, next to the path it was read from.
    ExternalDllBody expected{kRowsLibrary, "RecordRows", {{ctFloat}}, true, FileBytes(kRowsLibrary)};
    EXPECT_EQ(saved, expected.Bytes());

    // Unloading keeps the flag (and the bytes) but forgets the module.
    bench.Trigger(dll, 3);
    EXPECT_TRUE(dll->KeepsLibraryInside());
    bench.Trigger(dll, 4);
    // Unlike a library used from its path, which the next call loads again, one kept inside stays
    // unloaded here after input 3: the call finds no function and the row reads zero.
    EXPECT_FALSE(dll->R2L_GetBoolean(1, 1));
    EXPECT_EQ(dll->R2L_GetFloat(1, kRow), 0.0f);
    EXPECT_EQ(ExternalDllBench::SaveBody(dll), saved);
}

// The test library is built for the product's own processor (an ELF32 i386 object in the
// 32-bit tree), stored inside the component's body and loaded from there: the file's path
// leads nowhere. Its description of the slots shows every row kind laid out in slots of
// the pointer's width, the values in their first 4 bytes.
TEST_F(ExternalDllTest, AStoredLibraryOfThisProcessorSeesEveryRowKindInPointerWideSlots)
{
    const std::vector<uint8_t> library = FileBytes(kRowsLibrary);
    // The header checks index up to byte 19, and an unreadable file would have given an empty
    // vector.
    ASSERT_GT(library.size(), 20u);
    constexpr bool k32 = sizeof(void*) == 4;
    EXPECT_EQ(library[4], k32 ? 1 : 2) << "ELF class";
    // The machine field is the 16-bit little-endian number at bytes 18 and 19: 3 for i386, 62 for
    // x86-64.
    EXPECT_EQ(library[18] | library[19] << 8, k32 ? 3 : 62) << "machine";

    TestExternalDll* dll = bench.Load({"/no/such/folder/user-rows.so", "DescribeSlots",
                                       {{ctString}, {ctFloat}, {ctInt}, {ctBoolean}, {ctString},
                                        {ctFloatArray}, {ctIntArray}, {ctStringArray}},
                                       true, library});
    ASSERT_TRUE(dll->KeepsLibraryInside());
    // Row 0 tells the library how to read the slots, one letter per row: s, f, i and b for string,
    // float, int and boolean, and capitals for the arrays. Eight letters match the eight rows, and
    // the description comes back through this same row.
    bench.Feed(dll, kRow + 0, ctString)->stringValue = "sfibsFIS";
    bench.Feed(dll, kRow + 1, ctFloat)->floatValue = 2.5f;
    bench.Feed(dll, kRow + 2, ctInt)->intValue = -7;
    bench.Feed(dll, kRow + 3, ctBoolean)->boolValue = true;
    bench.Feed(dll, kRow + 4, ctString)->stringValue = "text";
    bench.Feed(dll, kRow + 5, ctFloatArray)->floats = std::vector<float>{1.5f, -2.0f};
    bench.Feed(dll, kRow + 6, ctIntArray)->ints = std::vector<int>{4, -5};
    bench.Feed(dll, kRow + 7, ctStringArray)->strings = std::vector<CString>{"a", "", "c"};
    for (int k = 0; k < 8; ++k)
        bench.Trigger(dll, kRow + k);
    bench.Trigger(dll, 4);
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 0));
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));
    EXPECT_EQ(recorder.Calls(), 0) << "the copy in memory was called, not the one on disk";
    // The boolean and the string array's count are printed at the full width of a slot, so a
    // 64-bit build shows eight more zeros. The other numbers are 4 bytes on both: 40200000 is
    // 2.5f, fffffff9 is -7, and 3fc00000 is 1.5f.
    const std::string wide = k32 ? "" : "00000000";
    EXPECT_EQ(std::string(dll->R2L_GetString(1, kRow).GetString()),
              "slot " + std::to_string(sizeof(void*)) + "\n"
              "f 40200000\n"
              "i fffffff9\n"
              "b " + wide + "00000001\n"
              "s text\n"
              "F 2 3fc00000 c0000000\n"
              "I 2 00000004 fffffffb\n"
              "S " + wide + "00000003 a (null) c\n");
}

TEST_F(ExternalDllTest, EmbeddingAFileThatIsNoLibraryTurnsTheFlagOff)
{
    // The process id keeps test processes running side by side from sharing the file.
    const fs::path text = fs::temp_directory_path() / ("corvane-not-a-library-" + std::to_string(getpid()));
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the component opens it.
    std::ofstream(text) << "not a library";
    TestExternalDll* dll = bench.Load({text.c_str(), "RecordRows"});
    bench.Feed(dll, 0, ctString)->stringValue = text.c_str();
    bench.Trigger(dll, 0);
    CProbeInst* embedProbe = bench.Probe(dll, 2);
    bench.Feed(dll, 2, ctBoolean)->boolValue = true;
    bench.Trigger(dll, 2);
    // The source still says true; the component overrules it because the file does not load, and
    // output 2 has fired to report that.
    EXPECT_FALSE(dll->KeepsLibraryInside());
    EXPECT_FALSE(dll->R2L_GetBoolean(1, 2));
    EXPECT_GE(embedProbe->triggers.size(), 1u);
    EXPECT_FALSE(CInstExternalDll::CanLoadDllFile(text.c_str()));
    EXPECT_TRUE(CInstExternalDll::CanLoadDllFile(kRowsLibrary));
    EXPECT_FALSE(CInstExternalDll::CanLoadDllFile("/no/such/library.so"));
    fs::remove(text);
}

TEST_F(ExternalDllTest, ARubyValueCallsWithoutFiringRowsATriggerFiresThem)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctInt}}});
    CProbeInst* row = bench.Probe(dll, kRow);
    // Sends the event straight to input 5, with no source component. The function runs, but the
    // row's output stays silent; the same call through input 4 fires it.
    dll->T_Event(nullptr, 5);
    EXPECT_EQ(recorder.Calls(), 1);
    EXPECT_TRUE(row->triggers.empty());
    bench.Trigger(dll, 4);
    EXPECT_EQ(recorder.Calls(), 2);
    EXPECT_EQ(row->triggers.size(), 1u);
    // Linking the trigger inputs neither calls nor unloads.
    bench.Feed(dll, 4, ctInt);
    bench.Feed(dll, 3, ctInt);
    EXPECT_EQ(recorder.Calls(), 2);
    // Still found, so linking a source to input 3 did not unload the library.
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));
}

TEST_F(ExternalDllTest, ReleasingTheLibraryResetsTheOtherUsersOfItsPath)
{
    TestExternalDll* first = bench.Load({kRowsLibrary, "RecordRows", {{ctInt}}});
    TestExternalDll* second = bench.Load({kRowsLibrary, "RecordRows", {{ctInt}}});
    bench.Feed(second, kRow, ctInt)->intValue = 9;
    bench.Trigger(second, kRow);
    bench.Trigger(first, 4);
    bench.Trigger(second, 4);
    ASSERT_EQ(second->R2L_GetInt(1, kRow), 9);
    // Linked after both components have called, so its single trigger comes from the other
    // component's unload.
    CProbeInst* found = bench.Probe(second, 0);
    bench.Trigger(first, 3);
    EXPECT_EQ(found->triggers.size(), 1u);
    EXPECT_FALSE(second->R2L_GetBoolean(1, 0));
    // Only the output is reset. The 9 taken at the input stays with the row, which is why the next
    // call returns it without a new trigger of that input.
    EXPECT_EQ(second->R2L_GetInt(1, kRow), 0);
    bench.Trigger(second, 4);
    EXPECT_TRUE(second->R2L_GetBoolean(1, 1)) << "the next call loads the library again";
    EXPECT_EQ(second->R2L_GetInt(1, kRow), 9);
}

// A block reads no path and loads no library: settings that arrive there are read and
// applied by the UI thread, and a call in between does nothing rather than load them.
TEST_F(ExternalDllTest, ASettingChangedInABlockIsReadAndLoadedByTheUiThread)
{
    TestExternalDll* dll = bench.Load({kRowsLibrary, "RecordRows", {{ctInt}}});
    CValueInst* path = bench.Feed(dll, 0, ctString);
    CValueInst* name = bench.Feed(dll, 1, ctString);
    path->stringValue = kMarkerLibrary;
    name->stringValue = "MarkerFunction";
    // Outside a block these triggers take effect at once, so the marker library is the one in use
    // when the block starts.
    bench.Trigger(dll, 0);
    bench.Trigger(dll, 1);
    ASSERT_TRUE(dll->R2L_GetBoolean(1, 0));
    path->stringValue = kRowsLibrary;
    name->stringValue = "RecordRows";
    {
        // Marks this thread as running an audio block until the closing brace; the three triggers
        // inside depend on it.
        const ThreadActivityScope block(ThreadActivity::audioBlock);
        bench.Trigger(dll, 0);
        bench.Trigger(dll, 1);
        bench.Trigger(dll, 4);
    }
    // The old path still stands after the block and the recorder saw no call, so the trigger of
    // input 4 did not run RecordRows early.
    EXPECT_EQ(std::string(dll->GetLibraryPath()), kMarkerLibrary);
    EXPECT_EQ(recorder.Calls(), 0);

    // One drain applies both waiting settings and loads the library, without a further trigger
    // from the test.
    UiThread::RunOneDrain();
    EXPECT_EQ(std::string(dll->GetLibraryPath()), kRowsLibrary);
    EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));
    bench.Trigger(dll, 4);
    EXPECT_EQ(recorder.Calls(), 1);
}

TEST_F(ExternalDllTest, PlugInsLoadOnlyTheStoredPath)
{
    const fs::path marker = fs::temp_directory_path() / ("corvane-dll-marker-" + std::to_string(getpid()));
    // Clears any file left under this name, since the checks below take its existence as proof
    // that the marker library was loaded.
    fs::remove(marker);
    ASSERT_EQ(setenv("CORVANE_MARKER_FILE", marker.c_str(), 1), 0);
    {
        ScopedRunMode mode(kRunModeVst3);
        // A bench of its own, created after the run mode is set and destroyed before the mode is
        // restored, so the component lives entirely in plug-in mode.
        ExternalDllBench plugin;
        TestExternalDll* dll = plugin.Load({kRowsLibrary, "RecordRows", {{ctInt}}});
        plugin.Trigger(dll, 4);
        EXPECT_EQ(recorder.Calls(), 1);
        EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));

        CValueInst* path = plugin.Feed(dll, 0, ctString);
        path->stringValue = kMarkerLibrary;
        plugin.Trigger(dll, 0);
        plugin.Feed(dll, 1, ctString)->stringValue = "MarkerFunction";
        plugin.Trigger(dll, 1);
        plugin.Trigger(dll, 4);
        EXPECT_FALSE(dll->R2L_GetBoolean(1, 0)) << "not found";
        EXPECT_FALSE(dll->R2L_GetBoolean(1, 1));
        // The marker library writes this file from its constructor, which runs on loading, before
        // any function is called. Its absence therefore shows that the path was refused before
        // loading, not just that the function was not called.
        EXPECT_FALSE(fs::exists(marker)) << "the library's constructor ran";
    }
    {
        ExternalDllBench editor;
        // The same library, now as the stored path and outside the plug-in mode, does load and
        // create the file. This also proves that the marker works, without which its absence above
        // would mean nothing.
        TestExternalDll* dll = editor.Load({kMarkerLibrary, "MarkerFunction"});
        editor.Trigger(dll, 4);
        EXPECT_TRUE(dll->R2L_GetBoolean(1, 1));
        EXPECT_TRUE(fs::exists(marker));
    }
    fs::remove(marker);
    unsetenv("CORVANE_MARKER_FILE");
}

} // namespace
