// The bitmaps stored with a product: an instance reads them into its engine's pool, in
// their saved positions, and deletes those that no component took once it is built.
#include "base/CBitmapPool.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/shell/plugin/PluginBench.h"

#include <gtest/gtest.h>

namespace {

CLMBitmap* Solid(Gdiplus::ARGB colour)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(3, 2, Gdiplus::PixelFormat32bppARGB);
    {
        // The inner scope ends the Graphics object before the bitmap it draws on is moved away.
        Gdiplus::Graphics graphics(image.get());
        graphics.Clear(Gdiplus::Color(colour));
    }
    // Gives up ownership, so the caller must pass the pointer on to an owner, here the editor's
    // pool.
    return CLMBitmap::FromStored(std::move(image)).release();
}

class PluginBitmapsTest : public GdiplusTest {};

TEST_F(PluginBitmapsTest, TheStoredPoolFillsTheEnginesPoolAndWhatNoComponentTookGoes)
{
    PluginBench bench;
    CBitmapPool& editorPool = bench.Synth().GetBitmapPool();
    editorPool.Add(Solid(0xFFFF0000));
    editorPool.Add(Solid(0xFF00FF00));
    PluginBench::Install(ArchiveBytes([&](CArchive& ar) {
        WriteVst3Stream(ar, *bench.Root(), Vst3ExportSettings(), &editorPool);
    }));
    EXPECT_EQ(editorPool.GetCount(), 2) << "the editor keeps its pool";

    // Must exist before Create, because the pool is read while the instance is being made. Being
    // declared before the plug-in, it also outlives it.
    RecordingServices services;
    std::vector<Gdiplus::ARGB> loaded;
    // The stored bitmaps can be seen only from here: by the time Create returns, the unused ones
    // are gone. Each image has a single colour, so its first pixel identifies it.
    services.onBitmapsLoaded = [&](CSynth* synth) {
        CBitmapPool& pool = synth->GetBitmapPool();
        for (int i = 0; i < pool.GetCount(); ++i)
            if (Gdiplus::Bitmap* bitmap = pool.GetGdiBitmapAt(i))
                loaded.push_back(ReadPixels(*bitmap).at(0));
    };
    PluginRef plugin(CVst3Synth::Create());
    ASSERT_TRUE(plugin) << "the module after the pool reads from where the pool ended";
    EXPECT_EQ(loaded, (std::vector<Gdiplus::ARGB>{0xFFFF0000, 0xFF00FF00}));
    EXPECT_EQ(plugin->GetSynth()->GetBitmapPool().GetCount(), 0) << "no component took them";
}

} // namespace
