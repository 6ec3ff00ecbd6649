// The pooled file image: loading files, pasting the clipboard's image (two pastes share one
// pooled bitmap), clearing, the work done on our UI thread when triggered elsewhere, removal
// and reinsertion, and the stored forms (a pool position, or the image itself).
#include "components/gui/bitmap/CInstBitmapFile.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/components/gui/bitmap/BitmapBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// In these cases a trigger only posts work, so nothing changes until the UI side has run. Cases
// that need the state in between call Fire and RunUiSide themselves; the others use Trigger, which
// does both.
class BitmapFile : public GdiplusTest {};

using Gdiplus::ARGB;

constexpr ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// The work a trigger from this (not the UI) thread asked for, run as the UI thread would.
void RunUiSide()
{
    // Taken before the drain and held until it returns, so the posted work runs under the UI lock.
    UiLockGuard ui;
    UiThread::RunOneDrain();
}

// A file component with its path on input 0 and a log on its three outputs: bitmap, width and
// height. Input 1 loads, 2 pastes and 3 clears.
struct FileBench {
    FileBench()
    {
        file = b.Make<CInstBitmapFile>(105);
        path = b.TextInto(file, 0, "");
        log = b.LogOutputs(file, 3);
    }
    CInstBitmapFile* Another()
    {
        auto* other = b.Make<CInstBitmapFile>(105);
        // Both components read the same path source, so a change of its text is seen by both, but
        // only the one that is triggered acts on it.
        Link(path, 0, other, 0);
        return other;
    }
    void Trigger(CInstBitmapFile* component, int input)
    {
        BitmapBench::Fire(component, input);
        RunUiSide();
    }
    std::string WritePng(const char* name, ARGB colour, int w = 3, int h = 2)
    {
        const std::string at = folder.Path().string() + "/" + name;
        const std::vector<BYTE> png = SolidPng(w, h, colour);
        std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // The path is returned by value. Callers take c_str() of the temporary within one
        // statement, which is long enough for the CString to copy it.
        return at;
    }
    CBitmapPool& Pool() { return b.bench.Synth().GetBitmapPool(); }

    // Declared before the bench and so destroyed after it: the files outlive the components that
    // read them.
    ScratchFolder folder;
    BitmapBench b;
    CInstBitmapFile* file = nullptr;
    CTestValueSource* path = nullptr;
    COutputLog* log = nullptr;
};

TEST_F(BitmapFile, ALoadRunsOnTheUiThreadAndSharesEqualImagesThroughThePool)
{
    FileBench f;
    f.path->text = f.WritePng("a.png", kRed).c_str();
    BitmapBench::Fire(f.file, 1);
    EXPECT_EQ(f.file->GetPooled(), nullptr) << "asked for on the UI thread";
    RunUiSide();
    ASSERT_NE(f.file->GetPooled(), nullptr);
    EXPECT_EQ(f.file->R2L_GetInt(1, 1), 3);
    EXPECT_EQ(f.file->R2L_GetInt(1, 2), 2);
    EXPECT_EQ(PixelOf(f.file->R2L_GetBitmap(1, 0), 2, 1), kRed);
    ASSERT_EQ(f.log->seen.size(), 3u);
    EXPECT_EQ(f.log->seen[0].second, f.log->seen[2].second) << "one fresh id for the three";

    CInstBitmapFile* other = f.Another();
    // Another file name with the same pixels, so the pool shares by image and not by path.
    f.path->text = f.WritePng("same.png", kRed).c_str();
    f.Trigger(other, 1);
    EXPECT_EQ(other->GetPooled(), f.file->GetPooled()) << "an equal image is shared";
    EXPECT_EQ(f.file->GetPooled()->GetUseCount(), 2);
    EXPECT_EQ(f.Pool().GetCount(), 1);

    // A load that finds no file still lets go of the old image, so the shared bitmap's use count
    // falls from 2 to 1.
    f.path->text = (f.folder.Path().string() + "/missing.png").c_str();
    f.Trigger(f.file, 1);
    EXPECT_EQ(f.file->GetPooled(), nullptr);
    EXPECT_EQ(f.log->seen.size(), 3u) << "nothing loaded: nothing sent";
    EXPECT_EQ(other->GetPooled()->GetUseCount(), 1);

    f.Trigger(other, 3);
    EXPECT_EQ(other->GetPooled(), nullptr);
    EXPECT_EQ(other->R2L_GetInt(1, 1), 0);
}

TEST_F(BitmapFile, TwoPastesOfOneClipboardImageShareOnePooledBitmapStoredOnce)
{
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    FileBench f;
    const std::vector<BYTE> png = SolidPng(4, 4, kBlue);
    backend.Clipboards().GiveToOther(std::nullopt, {{"image/png", std::string(png.begin(), png.end())}});

    // The clipboard already holds a valid PNG, so the view window is the only thing this paste
    // lacks.
    f.Trigger(f.file, 2);
    EXPECT_EQ(f.file->GetPooled(), nullptr) << "without a view window a paste does nothing";

    int windowStandIn = 0;
    // The address only has to be non-null. There is no window behind it, so nothing in this case
    // may use it as one.
    f.b.bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    CInstBitmapFile* other = f.Another();
    f.Trigger(f.file, 2);
    f.Trigger(other, 2);
    ASSERT_NE(f.file->GetPooled(), nullptr);
    EXPECT_EQ(other->GetPooled(), f.file->GetPooled());
    EXPECT_EQ(f.file->GetPooled()->GetUseCount(), 2);
    EXPECT_EQ(f.Pool().GetCount(), 1);
    EXPECT_EQ(PixelOf(f.file->R2L_GetBitmap(1, 0), 3, 3), kBlue);
    EXPECT_EQ(FieldsOf(*other), (std::vector<BYTE>{1, 0, 0, 0, 0}))
        << "a reference to pool position 0";

    const std::vector<BYTE> bmp = EncodeImage(*SolidBitmap(2, 2, kRed), CString("bmp"));
    backend.Clipboards().GiveToOther(std::nullopt, {{"image/bmp", std::string(bmp.begin(), bmp.end())}});
    f.Trigger(other, 2);
    EXPECT_EQ(PixelOf(other->R2L_GetBitmap(1, 0), 1, 1), kRed) << "a BMP is read too";
    // The second paste moved the other component to a new bitmap, which leaves the blue one with a
    // single user.
    EXPECT_EQ(f.file->GetPooled()->GetUseCount(), 1);

    // An image type is offered, but its bytes do not decode, and that counts as no image. Unlike a
    // load of a missing file, a failed paste leaves the component as it was.
    backend.Clipboards().GiveToOther(std::string("text"), {{"image/png", "not a PNG"}});
    f.Trigger(other, 2);
    EXPECT_EQ(PixelOf(other->R2L_GetBitmap(1, 0), 1, 1), kRed) << "no image on the clipboard: the paste keeps what it had";
    f.b.bench.Synth().SetView(nullptr);
}

TEST_F(BitmapFile, RemovalLetsThePooledBitmapGoAndReinsertionTakesItBack)
{
    FileBench f;
    f.path->text = f.WritePng("a.png", kRed).c_str();
    f.Trigger(f.file, 1);
    // Kept to compare after the removal. It can still be read then because the pool keeps the
    // bitmap at use count 0 here.
    const CLMBitmap* pooled = f.file->GetPooled();
    f.file->OnRemove();
    EXPECT_EQ(f.file->GetPooled(), nullptr);
    EXPECT_EQ(pooled->GetUseCount(), 0) << "kept at its position outside the plug-in run modes";
    // The trigger is fired after the removal and the queue is drained, yet the count stays at the
    // 3 sent by the load.
    BitmapBench::Fire(f.file, 3);
    RunUiSide();
    EXPECT_EQ(f.log->seen.size(), 3u) << "a removed component does no posted work";
    f.file->OnReinsert();
    EXPECT_EQ(f.file->GetPooled(), pooled);
    EXPECT_EQ(pooled->GetUseCount(), 1);
}

TEST_F(BitmapFile, AModuleTakenOutLetsGoOfTheBitmapsInsideItAndPutBackTakesThemAgain)
{
    FileBench f;
    CInstCustom* outer = f.b.bench.MakeModule();
    CInstCustom* inner = f.b.bench.MakeModule(outer);
    auto* held = f.b.bench.Make<CInstBitmapFile>(105, inner);
    // Loaded by a direct call, so no trigger or drain is needed. The component sits in inner,
    // inner in outer, and outer in root.
    held->LoadFromFile(f.WritePng("held.png", kBlue).c_str());
    const CLMBitmap* pooled = held->GetPooled();
    ASSERT_NE(pooled, nullptr);
    CInstCustom* root = outer->GetParent();
    ASSERT_NE(root, nullptr);
    // The second round shows that putting the module back restores everything the next removal
    // needs.
    for (int round = 0; round < 2; ++round) {
        root->GetContents().RemoveComponent(outer);
        EXPECT_EQ(held->GetPooled(), nullptr) << "round " << round;
        EXPECT_EQ(pooled->GetUseCount(), 0) << "a module two levels up taken out";
        root->GetContents().InsertComponent(outer);
        EXPECT_EQ(held->GetPooled(), pooled) << "round " << round;
        EXPECT_EQ(pooled->GetUseCount(), 1);
    }
    // Taken out of its own module it is no longer the module's to pass on to.
    inner->GetContents().RemoveComponent(held);
    root->GetContents().RemoveComponent(outer);
    root->GetContents().InsertComponent(outer);
    // The module is back but the component is not in it, so it must not take its bitmap again
    // until it is inserted itself.
    EXPECT_EQ(held->GetPooled(), nullptr);
    inner->GetContents().InsertComponent(held);
    EXPECT_EQ(held->GetPooled(), pooled);
}

TEST_F(BitmapFile, StoresAPoolPositionOrTheImageAndLoadsEachForm)
{
    FileBench f;
    f.path->text = f.WritePng("a.png", kRed, 5, 1).c_str();
    f.Trigger(f.file, 1);

    // The setting alone picks the form, so the same component is saved both ways without being
    // loaded again.
    f.b.bench.Synth().SetBitmapPoolReferences(false);
    const std::vector<BYTE> own = FieldsOf(*f.file);
    f.b.bench.Synth().SetBitmapPoolReferences(true);
    const std::vector<BYTE> reference = FieldsOf(*f.file);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int16_t version;
        bool loads;
    };
    EXPECT_EQ(reference, (std::vector<BYTE>{1, 0, 0, 0, 0}));
    ASSERT_EQ(own.at(0), 0);
    // The older form is made by dropping the leading 0 that marks an image stored in place; the
    // rest is the same.
    const std::vector<BYTE> oldForm(own.begin() + 1, own.end());
    const std::vector<Case> cases = {
        {"the image itself", own, 100, true},
        {"a pool position", reference, 100, true},
        {"before version 79: the image without the uint8", oldForm, 78, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round adds one more component, and all of them end up on the one bitmap, so the
        // pool still counts 1 after the loop.
        CInstBitmapFile* other = f.Another();
        LoadFields(*other, c.bytes, c.version);
        ASSERT_NE(other->GetPooled(), nullptr);
        EXPECT_EQ(other->GetPooled(), f.file->GetPooled()) << "equal images share the pooled one";
        EXPECT_EQ(other->R2L_GetInt(1, 1), 5);
    }
    EXPECT_EQ(f.Pool().GetCount(), 1);
    EXPECT_EQ(f.log->seen.size(), 3u) << "loading sends nothing";
}

} // namespace
