// Where a VST 3 product goes and the class id it gets when its settings have none.
#include "toolbox/NameBasedGuid.h"
#include "toolbox/export/Vst3Export.h"

#include <gtest/gtest.h>

namespace {

TEST(Vst3Export, TheBundleAndItsLibraryAreNamedFromTheSettings)
{
    struct Case {
        const char* name;
        bool is64;
        const char* bundle;
        const char* library;
    } const cases[] = {
        {"Synth", true, "/out/Synth (64).vst3", "/out/Synth (64).vst3/Contents/x86_64-linux/Synth (64).so"},
        {"Synth", false, "/out/Synth.vst3", "/out/Synth.vst3/Contents/i386-linux/Synth.so"},
        {"a\\b/c:d*e?f\"g<h>i|j", true, "/out/abcdefghij (64).vst3",
         "/out/abcdefghij (64).vst3/Contents/x86_64-linux/abcdefghij (64).so"},
        {"", false, "/out/noname.vst3", "/out/noname.vst3/Contents/i386-linux/noname.so"},
        {"v1.2", false, "/out/v1.2.vst3", "/out/v1.2.vst3/Contents/i386-linux/v1.2.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vst3ExportSettings settings;
        settings.folder = "/out";
        settings.name = c.name;
        // The library path is built from this result, so a wrong bundle path fails both checks.
        const CString bundle = Vst3ProductPath(settings, c.is64);
        EXPECT_STREQ(bundle.GetString(), c.bundle);
        EXPECT_STREQ(Vst3BundleLibraryPath(bundle, c.is64).GetString(), c.library);
    }
}

TEST(Vst3Export, AnAllZeroClassIdIsMadeFromVendorAndName)
{
    Vst3ExportSettings settings;
    settings.vendor = "Vendor";
    settings.name = "Synth";
    const GUID made = ProductSettings(settings).classId;
    EXPECT_FALSE(IsNullGuid(made));
    EXPECT_EQ(made, ProductSettings(settings).classId) << "a re-export keeps its id";
    EXPECT_EQ(made.Data3 >> 12, 5) << "a name-based id";
    // The top two bits of this byte hold the UUID variant. The mask accepts 0x80 to 0xBF, whatever
    // the lower six bits are.
    EXPECT_EQ(made.Data4[0] & 0xC0, 0x80);
    EXPECT_TRUE(IsNullGuid(settings.classId)) << "the settings stay as they were";

    // Neither field may be confused with the other, nor with a neighbour's.
    const GUID others[] = {MakeNameBasedGuid("Vendor", "Synth2"), MakeNameBasedGuid("Other", "Synth"),
                           MakeNameBasedGuid("VendorS", "ynth"), MakeNameBasedGuid("Synth", "Vendor")};
    // "VendorS" with "ynth" joins to the same letters as "Vendor" with "Synth", so hashing the two
    // texts merely run together would fail here.
    for (const GUID& other : others)
        EXPECT_NE(other, made);

    // One field that isn't zero is enough for the id to count as given.
    settings.classId.Data1 = 0x12345678;
    EXPECT_EQ(ProductSettings(settings).classId, settings.classId) << "a given id is kept";
}

} // namespace
