// The VST 2 deliverable's editor through our VST 2 host under a private Xvfb: the editor
// flag, the rectangle with and without a window, the window under the host's parent (anew
// for each open, refused for a parent that is gone), the panel's state across close and
// open, a drag on the panel as host edits, the test host's picture against the VST 3
// host's, and a load without a display.
#include "EditorHost.h"
#include "tools/examples/ExamplePanel.h"

#include "../../vst3host/ProductBundle.h"
#include "../../vst3host/editor/DropListProduct.h"
#include "tools/hostcommon/HostFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace vst2_editor_test;

XvfbServer& Server() { return SharedXvfbServer(); }

// Locals of a test body die before these members, so an instance is closed while the screen and
// the product folder still exist. The screen is declared after the folder and goes first.
class Vst2EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(Server());
        // The screen is made here and not as a plain member, whose constructor would run before
        // the check for the server above.
        screen = std::make_unique<HostScreen>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the screen
        // without checking it again.
        ASSERT_NE(screen->Get(), nullptr);
    }
    // Loads the product at the given path and starts it at 48000 Hz in blocks of 512, so each test
    // gets an instance that is already running and owns it.
    std::unique_ptr<Vst2Instance> Instance(const std::string& product)
    {
        auto instance = std::make_unique<Vst2Instance>(LibraryOf(product));
        instance->Start(48000, 512);
        return instance;
    }
    // Answers 1 when the editor opened under the parent and 0 when it refused. The parent travels
    // as the call's pointer argument, and the caller has to check the answer.
    vst2::Intptr Open(Vst2Instance& instance, Window parent)
    {
        return instance.Dispatch(vst2::effEditOpen, 0, 0, AsParent(parent));
    }

    TempFolder folder;
    std::unique_ptr<HostScreen> screen;
};

// The expected sizes are width and height times zoom: 30 x 8 = 240 and 20 x 8 = 160. The second
// case has a fractional product, 3 x 7.5 = 22.5, which has to come out as 22 and not 23.
TEST_F(Vst2EditorTest, TheRectangleIsThePanelTimesTheZoomWithOrWithoutAWindow)
{
    const struct {
        const char* name;
        float width, height, zoom;
        int16_t right, bottom;
    } cases[] = {
        {"Panel30x20z8", 30, 20, 8, 240, 160},
        {"Panel3x3z7_5", 3, 3, 7.5f, 22, 22}, // truncated toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto instance = Instance(WritePanelProduct(folder, c.name, c.width, c.height, c.zoom));
        EXPECT_TRUE(instance->Effect().flags & vst2::effFlagsHasEditor);
        vst2::Rect before{}, after{};
        // Asked before any window exists, since a host sizes its own window from this answer;
        // asked again after the open, where it must not have changed.
        ASSERT_TRUE(instance->EditorRect(before));
        EXPECT_EQ(before.top, 0);
        EXPECT_EQ(before.left, 0);
        EXPECT_EQ(before.right, c.right);
        EXPECT_EQ(before.bottom, c.bottom);
        const Window parent = screen->NewWindow();
        ASSERT_EQ(Open(*instance, parent), 1);
        ASSERT_TRUE(instance->EditorRect(after));
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
        const std::vector<Window> children = screen->Children(parent);
        ASSERT_EQ(children.size(), 1u);
        // The child window itself is measured too, so that the rectangle told to the host and the
        // window really made cannot drift apart.
        EXPECT_EQ(screen->SizeOf(children[0]), std::make_pair(int(c.right), int(c.bottom)));
        instance->Dispatch(vst2::effEditClose);
    }
}

TEST_F(Vst2EditorTest, WithoutAFrontPanelThereIsNoEditor)
{
    auto instance = Instance(WritePassThrough(folder, "NoPanel"));
    EXPECT_FALSE(instance->Effect().flags & vst2::effFlagsHasEditor);
    // Starts at an address that is not null and is never read through, so a null afterwards proves
    // that the plug-in wrote it.
    vst2::Rect* given = reinterpret_cast<vst2::Rect*>(uintptr_t(1));
    EXPECT_EQ(instance->Dispatch(vst2::effEditGetRect, 0, 0, &given), 0);
    EXPECT_EQ(given, nullptr) << "the host's pointer is not left pointing anywhere";
    const Window parent = screen->NewWindow();
    EXPECT_EQ(Open(*instance, parent), 0);
    EXPECT_TRUE(screen->Children(parent).empty());
    // Idle and close come without an open editor here; getting to the end of the test is the
    // check.
    instance->Dispatch(vst2::effEditIdle);
    instance->Dispatch(vst2::effEditClose);
}

TEST_F(Vst2EditorTest, EachOpenMakesTheWindowUnderItsParentAndCloseTakesItAway)
{
    auto instance = Instance(WriteExampleProduct(folder));
    const Window first = screen->NewWindow(), second = screen->NewWindow();
    // No parent at all is refused like a gone one, with a plain 0.
    EXPECT_EQ(instance->Dispatch(vst2::effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(Open(*instance, Window(0x1FFFFF)), 0) << "a parent that is gone";
    ASSERT_EQ(Open(*instance, first), 1);
    EXPECT_EQ(screen->Children(first).size(), 1u);
    // The editor has one window at a time: a second open moves it from the first parent to the
    // second, so the first parent must end up with no children.
    ASSERT_EQ(Open(*instance, second), 1) << "a second open without a close";
    EXPECT_TRUE(screen->Children(first).empty()) << "the first window is not left behind";
    EXPECT_EQ(screen->Children(second).size(), 1u);
    // A refused open does not bring the earlier window back: the second parent is left empty as
    // well, and the next open starts from nothing.
    EXPECT_EQ(Open(*instance, Window(0x1FFFFF)), 0) << "a gone parent after an open one";
    EXPECT_TRUE(screen->Children(second).empty());
    ASSERT_EQ(Open(*instance, first), 1);
    instance->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(screen->Children(first).empty()) << "close takes the window away before it returns";
    instance->Dispatch(vst2::effEditClose); // a second close does nothing
}

// Destroying an X window destroys its children with it, so the editor loses its window without a
// close. The idle and close that follow must cope with a window that no longer exists, and a new
// open must work.
TEST_F(Vst2EditorTest, AHostDestroyingItsWindowUnderTheEditorCrashesNothing)
{
    auto instance = Instance(WriteExampleProduct(folder));
    const Window host = screen->NewWindow();
    ASSERT_EQ(Open(*instance, host), 1);
    XDestroyWindow(screen->Get(), host);
    // Waits until the server has carried out the destroy. Without it the request could still sit
    // in this connection's buffer while the plug-in is called below.
    XSync(screen->Get(), False);
    instance->Dispatch(vst2::effEditIdle);
    instance->Dispatch(vst2::effEditClose);
    const Window again = screen->NewWindow();
    EXPECT_EQ(Open(*instance, again), 1);
    EXPECT_EQ(screen->Children(again).size(), 1u);
}

// The engine behind the panel lives on across close and open: what the panel and the
// host set stays, and the re-opened window shows what the first one showed.
TEST_F(Vst2EditorTest, ThePanelKeepsItsStateAcrossCloseAndOpen)
{
    auto instance = Instance(WriteExampleProduct(folder));
    vst2::Rect rect{};
    ASSERT_TRUE(instance->EditorRect(rect));
    // The host window has exactly the panel's size, so the pixel comparisons below cover the whole
    // panel and nothing beside it.
    const Window first = screen->NewWindow(rect.right, rect.bottom);
    ASSERT_EQ(Open(*instance, first), 1);
    instance->Dispatch(vst2::effEditIdle);
    // The picture before the change, against which the loop below looks for a difference.
    const std::vector<uint32_t> opened = screen->Pixels(first, rect.right, rect.bottom);
    instance->SetParameter(0, 0.9f);
    // The Gain knob repaints at the window's next tick.
    std::vector<uint32_t> shown = opened;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls until the picture differs from the first one, calling idle as a host would. If five
    // seconds pass without a change, shown still equals opened and the check after the loop fails.
    while (shown == opened && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        instance->Dispatch(vst2::effEditIdle);
        shown = screen->Pixels(first, rect.right, rect.bottom);
    }
    EXPECT_NE(shown, opened) << "the host's change shows on the panel";
    // Anything else the tick paints has arrived too.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Taken again because the loop stops at the first difference, which may be a picture only
    // partly repainted. The re-opened window is compared with this settled one.
    shown = screen->Pixels(first, rect.right, rect.bottom);
    // The state is read while the editor is still open, so the comparison at the end spans both
    // the close and the second open.
    const std::vector<uint8_t> chunk = instance->GetChunk();
    ASSERT_FALSE(chunk.empty());
    instance->Dispatch(vst2::effEditClose);

    const Window second = screen->NewWindow(rect.right, rect.bottom);
    ASSERT_EQ(Open(*instance, second), 1);
    instance->Dispatch(vst2::effEditIdle);
    // There is no polling here: after the open and a single idle call the new window has to show
    // the complete picture, the changed knob included.
    EXPECT_EQ(screen->Pixels(second, rect.right, rect.bottom), shown);
    EXPECT_FLOAT_EQ(instance->GetParameter(0), 0.9f);
    EXPECT_EQ(instance->GetChunk(), chunk);
    instance->Dispatch(vst2::effEditClose);
}

// The example's drag moves the gain: the edits wait for the host's idle calls and reach it
// on its thread, begun, performed and ended.
TEST_F(Vst2EditorTest, ADragOnThePanelEditsTheGainOnTheHostsThread)
{
    auto instance = Instance(WriteExampleProduct(folder));
    // Low enough on the screen that the pointer can go 160 pixels up.
    const Window host = screen->NewWindow(300, 200, 0, 300);
    ASSERT_EQ(Open(*instance, host), 1);
    // 160 pixels up at zoom 8 are 20 grid squares: 0.5 + (-20) x (-0.01).
    const float expected = 0.5f + (-20.0f) * -0.01f;
    // Recording starts after the open, so calls made while the editor opens are not in the list
    // checked below.
    instance->RecordHostCalls(true);
    // The pointer goes from y 360 to y 200 while the window's top edge lies at 300, so the drag
    // has to go on after the pointer has left the window.
    screen->DragUp(40, 360, 10, 16);
    std::vector<Vst2Automation> automation;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The idle calls are what hand the edits over, so the loop keeps making them until an end of
    // edit has arrived or 20 seconds are up.
    while (instance->EndEdits() == 0 && std::chrono::steady_clock::now() < deadline) {
        instance->Dispatch(vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more idle call after the first end, so that a second gesture still waiting would raise
    // the counts checked below above 1.
    instance->Dispatch(vst2::effEditIdle);
    automation = instance->TakeAutomation();
    EXPECT_EQ(instance->BeginEdits(), 1);
    EXPECT_EQ(instance->EndEdits(), 1);
    ASSERT_FALSE(automation.empty());
    // Only the last value is fixed, at 0.7. The values on the way there depend on how the
    // pointer's moves arrive.
    EXPECT_FLOAT_EQ(automation.back().value, expected);
    for (const Vst2Automation& a : automation) {
        EXPECT_EQ(a.index, 0);
        EXPECT_TRUE(a.onCreatingThread);
    }
    EXPECT_FLOAT_EQ(instance->GetParameter(0), expected);
    // In the order a host records them: begun, performed, ended.
    std::vector<int32_t> edits;
    for (const Vst2HostCall& call : instance->TakeHostCalls())
        if (call.opcode == vst2::audioMasterBeginEdit || call.opcode == vst2::audioMasterAutomate ||
            call.opcode == vst2::audioMasterEndEdit)
            edits.push_back(call.opcode);
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front(), vst2::audioMasterBeginEdit);
    EXPECT_EQ(edits.back(), vst2::audioMasterEndEdit);
    // Looks at what lies strictly between the first and the last edit: with five edits recorded, i
    // runs over 1, 2 and 3.
    for (size_t i = 1; i + 1 < edits.size(); ++i)
        EXPECT_EQ(edits[i], vst2::audioMasterAutomate) << i;
    instance->Dispatch(vst2::effEditClose);
}

// Both hosts draw the example synth's editor in a window of their own.
TEST_F(Vst2EditorTest, TheTestHostWritesTheSamePictureAsTheVst3Host)
{
    // Home and the XDG directories point into the temporary folder, so what the hosts look up or
    // keep there stays apart from the user's own files.
    const std::string home = (folder.Path() / "home").string();
    const std::string environment = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" +
                                    home + "/data' LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS "' ";
    host_test::TempFolder bundleFolder;
    // The two hosts take the audio file differently, the first after an option and the second as a
    // bare argument, so the table holds that part of the command ready made.
    const struct {
        std::string host, product, output, png;
    } runs[] = {
        {CORVANE_VST2HOST, WriteExampleProduct(folder), "--out '" + (folder.Path() / "out2.wav").string() + "'",
         (folder.Path() / "vst2.png").string()},
        {CORVANE_VST3HOST, host_test::WriteExampleBundle(bundleFolder), "'" + (folder.Path() / "out3.wav").string() + "'",
         (folder.Path() / "vst3.png").string()},
    };
    std::vector<std::vector<uint8_t>> pictures;
    for (const auto& run : runs) {
        // Both runs write to the same log. The shell's redirection empties it first, so a failure
        // message shows only the output of the run that failed.
        const std::string log = (folder.Path() / "host.txt").string();
        const std::string command = environment + "'" + run.host + "' '" + run.product + "' " + run.output +
                                    " --seconds 0.1 --editor-png '" + run.png + "' >'" + log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << run.host << '\n' << host_test::ReadText(log);
        pictures.push_back(ReadFileBytes(run.png));
    }
    // GDI+ has to be started before the first bitmap is decoded.
    Gdiplus::StartGdiplusForProcess();
    std::vector<std::vector<uint32_t>> pixels;
    for (const std::vector<uint8_t>& bytes : pictures) {
        std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
        ASSERT_NE(picture, nullptr);
        // The size is fixed before the pixels are read, since the loops below run to 240 and 96
        // without asking the picture.
        ASSERT_EQ(picture->GetWidth(), 240u);
        ASSERT_EQ(picture->GetHeight(), 96u);
        // The reference is good for this round only: the next emplace_back may move the vectors.
        std::vector<uint32_t>& p = pixels.emplace_back();
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 240; ++x) {
                Gdiplus::Color c;
                picture->GetPixel(x, y, &c);
                p.push_back(c.GetValue());
            }
    }
    EXPECT_EQ(pixels[0], pixels[1]);
    // Two blank pictures would be equal as well. More than half of the 23040 pixels, that is over
    // 11520, must therefore have the opaque panel colour.
    EXPECT_GT(std::count(pixels[0].begin(), pixels[0].end(), 0xFF000000u | kExamplePanelColour), 240 * 96 / 2)
        << "the example's panel colour";
}

// The host says why it writes no picture, and fails.
TEST_F(Vst2EditorTest, TheTestHostRefusesAPictureItCannotTake)
{
    // The environment text goes in front of the command, so the display is taken away from that
    // one host process and stays set for this test.
    const struct {
        const char* name;
        std::string product;
        const char* environment;
        const char* message;
    } cases[] = {
        {"no display", WriteExampleProduct(folder), "env -u DISPLAY ", "no X display"},
        {"no front panel", WritePassThrough(folder, "NoPanel"), "", "the plug-in has no editor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = (folder.Path() / "host.txt").string();
        const std::string command = std::string(c.environment) + "LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS
                                    "' '" CORVANE_VST2HOST "' '" + c.product + "' --editor-png '" +
                                    (folder.Path() / "never.png").string() + "' >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        // The status from system is a wait status, and its exit code means something only after a
        // normal exit. A host killed by a signal would come back through the shell as a code above
        // 128, so the check for 1 tells a refusal from a crash.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(host_test::ReadText(log).find(c.message), std::string::npos) << host_test::ReadText(log);
        // A refusal must not leave a file behind that could pass for a picture.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "never.png"));
    }
}

} // namespace

namespace {

// In a process of its own, with no display at all: the product loads with its editor
// flag, answers its size, and refuses to open.
void LoadWithoutDisplay()
{
    // Has to come before the library is loaded, so that no code of the product ever sees a
    // display.
    unsetenv("DISPLAY");
    // Lives outside the inner scope because the result is needed after the instance, the library
    // and the folder are gone.
    bool ok = false;
    {
        TempFolder folder; // gone before exit, which runs no destructors
        // Declared before the instance, so the library is unloaded only after the instance has
        // been destroyed.
        const Vst2Library library(WritePanelProduct(folder, "Headless", 30, 20, 8));
        Vst2Instance instance(library);
        instance.Start(48000, 512);
        vst2::Rect rect{};
        // The rectangle needs no display: 30 x 8 = 240 and 20 x 8 = 160. The window id is merely a
        // value that is not null, so the refusal cannot come from a missing parent.
        ok = (instance.Effect().flags & vst2::effFlagsHasEditor) && instance.EditorRect(rect) && rect.right == 240 &&
             rect.bottom == 160 && instance.Dispatch(vst2::effEditOpen, 0, 0, AsParent(Window(0x400001))) == 0;
        // A host may go on calling after a refused open, so idle and close must get through
        // without a window too.
        instance.Dispatch(vst2::effEditIdle);
        instance.Dispatch(vst2::effEditClose);
    }
    std::exit(ok ? 0 : 1);
}

TEST(Vst2EditorWithoutDisplay, TheProductLoadsAndTheEditorDoesNotOpen)
{
    // This style runs the test program anew for the child instead of only forking, so the child
    // starts without the threads and X connections of the tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadWithoutDisplay(), ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// The host plays an editor script in the example synth's editor: the Gain knob dragged up
// is one gesture of begin, values and end, printed as it comes.
TEST_F(Vst2EditorTest, TheTestHostPlaysAnEditorScriptAndPrintsTheEdits)
{
    const std::string log = (folder.Path() / "host.txt").string();
    ASSERT_EQ(HostEditorScript(folder, WriteExampleProduct(folder), "drag 64,48 64,8 8\nclipboard \"0.5\"\nprint-clipboard\n"),
              0)
        << host_test::ReadText(log);
    const std::string out = host_test::ReadText(log);
    // Each search gives the first place its text occurs, so comparing the positions compares the
    // order in which the lines were printed.
    const size_t begin = out.find("begin edit 0\n"), perform = out.find("perform edit 0 "),
                 end = out.find("end edit 0\n");
    ASSERT_NE(begin, std::string::npos) << out;
    ASSERT_NE(perform, std::string::npos) << out;
    ASSERT_NE(end, std::string::npos) << out;
    EXPECT_LT(begin, perform);
    EXPECT_LT(perform, end);
    // This is the first value of the drag, not the last, so it only has to lie above the starting
    // 0.5. The number ends at the line break, where stod stops reading.
    EXPECT_GT(std::stod(out.substr(perform + std::string("perform edit 0 ").size())), 0.5) << out;
    EXPECT_NE(out.find("clipboard \"0.5\"\n"), std::string::npos) << out;
}

TEST_F(Vst2EditorTest, TheTestHostAnswersAFrontPanelDropListWithThePointer)
{
    host_test::StereoProduct product;
    host_test::BuildDropListProduct(product);
    const std::string library = WriteProduct(folder, "DropList", *product.root, Settings("DropList"));
    const std::string home = (folder.Path() / "home").string();
    const std::string script = (folder.Path() / "script.txt").string();
    const std::string log = (folder.Path() / "host.txt").string();
    // The script first opens the list and then clicks the entry at index 2, so the whole choice is
    // made with the pointer.
    host_test::WriteText(script, std::string(host_test::kOpenDropList) + "click " + host_test::DropListItem(2) + "\n");
    const std::string command = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
                                "/data' LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS "' '" CORVANE_VST2HOST
                                "' '" + library + "' --editor-script '" + script + "' >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << host_test::ReadText(log);
    const std::vector<std::string> edits = host_test::PerformEdits(host_test::ReadText(log));
    // Exactly one edit: opening the list must not send a value, only the choice may.
    ASSERT_EQ(edits.size(), 1u) << host_test::ReadText(log);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the further digits open.
    EXPECT_EQ(edits[0].rfind("perform edit 0 0.5", 0), 0u) << edits[0];
}

} // namespace
