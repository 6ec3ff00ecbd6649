// The deliverable as a host sees it: a product made from the test build of the library
// with an archive appended, loaded, started, unloaded and loaded again.
#include "platform/vst3/IPluginFactory.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CPluginInfo.h"
#include "shell/CSchematicArchive.h"
#include "base/Files.h"
#include "shell/plugin/PluginTestHook.h"

#include "ShellTestSupport.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using EntryFunction = bool (*)(void*);
using PlainFunction = bool (*)();
using FactoryFunction = void* (*)();
using AddFunction = int (*)(int, int);

class PluginLoad : public ::testing::Test {
protected:
    // A schematic stream: the description record, the fields after it, then a root body.
    // A long body makes the container zip it; a short one leaves it plain.
    void MakeSchematic(CMemFile& schematic, size_t bodySize)
    {
        {
            CSchematicArchive container(&schematic, false);
            CPluginInfo info;
            info.m_typeIndex = 24;
            info.m_name = "Test Synth";
            info.m_vendor = "Brackwater";
            info.m_version = 7;
            info.Save(container.GetArchive());
            shell_test::WriteFieldsAfterRecord(container.GetArchive());
            const std::string body(bodySize, 'b');
            container.GetArchive().Write(body.data(), UINT(body.size()));
        }
        schematic.SeekToBegin();
    }

    fs::path MakeProduct(const char* name, CMemFile* schematic)
    {
        CEmbeddedArchiveWriter writer(CORVANE_PLUGIN_TEMPLATE, "");
        if (schematic)
            writer.AddFileObject(schematic, "mod.cvx");
        writer.AddFilePath(CORVANE_PROBE_LIBRARY);
        const fs::path product = m_home.Root() / name;
        EXPECT_EQ(writer.Write(product.c_str()), CEmbeddedArchiveWriter::kWritten);
        return product;
    }

    template <class F> static F Symbol(void* library, const char* name)
    {
        return reinterpret_cast<F>(dlsym(library, name));
    }

    static CorvanePluginTestReport Report(void* library)
    {
        CorvanePluginTestReport report;
        report.libraryName = CORVANE_PROBE_LIBRARY;
        report.symbol = "corvaneprobeadd";
        Symbol<CorvaneTestHookFunction*>(library, "CorvaneTestHook")(&report);
        return report;
    }

    shell_test::TempHome m_home;
};

TEST_F(PluginLoad, StartsFromItsArchiveAndSurvivesUnloading)
{
    for (size_t bodySize : {size_t(100000), size_t(0)}) {
        CMemFile schematic(1024);
        MakeSchematic(schematic, bodySize);
        EXPECT_EQ(IsZipStream(&schematic), bodySize > 0);
        const std::string name = "Product" + std::to_string(bodySize) + ".so";
        const fs::path product = MakeProduct(name.c_str(), &schematic);

        void* library = dlopen(product.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        ASSERT_TRUE(Symbol<EntryFunction>(library, "ModuleEntry")(library)) << bodySize;
        CorvanePluginTestReport report = Report(library);
        EXPECT_EQ(report.runMode, 3);
        EXPECT_EQ(report.typeIndex, 24);
        EXPECT_EQ(report.version, 7);
        EXPECT_STREQ(report.name, "Test Synth");
        EXPECT_STREQ(report.vendor, "Brackwater");
        ASSERT_NE(report.function, nullptr);
        EXPECT_EQ(reinterpret_cast<AddFunction>(report.function)(2, 3), 45);
        // The factory describes the product; the process keeps it after the host's
        // reference is gone.
        auto* factory = static_cast<vst3::IPluginFactory*>(
            Symbol<FactoryFunction>(library, "GetPluginFactory")());
        ASSERT_NE(factory, nullptr);
        vst3::PFactoryInfo info = {};
        EXPECT_EQ(factory->getFactoryInfo(&info), vst3::kResultOk);
        EXPECT_STREQ(info.vendor, "Brackwater");
        EXPECT_EQ(factory->release(), 1u);
        EXPECT_TRUE(Symbol<PlainFunction>(library, "ModuleExit")());
        EXPECT_EQ(dlclose(library), 0);

        // Pinned: still loaded after the host let go, and found again, started once.
        void* pinned = dlopen(product.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(pinned, nullptr);
        dlclose(pinned);
        library = dlopen(product.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        EXPECT_TRUE(Symbol<PlainFunction>(library, "InitDll")());
        report = Report(library);
        EXPECT_STREQ(report.name, "Test Synth");
        ASSERT_NE(report.function, nullptr);
        EXPECT_EQ(reinterpret_cast<AddFunction>(report.function)(0, 0), 40);
        EXPECT_TRUE(Symbol<PlainFunction>(library, "ExitDll")());
        EXPECT_EQ(dlclose(library), 0);
    }
    // The libraries keep their state to themselves.
    EXPECT_EQ(GetRunMode(), 0);
}

TEST_F(PluginLoad, AProductWithoutSchematicAnswersFalse)
{
    const fs::path product = MakeProduct("Broken.so", nullptr);
    void* library = dlopen(product.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_FALSE(Symbol<EntryFunction>(library, "ModuleEntry")(library));
    EXPECT_FALSE(Symbol<PlainFunction>(library, "InitDll")());
    EXPECT_EQ(dlclose(library), 0);

    // A schematic too short for its description record.
    CMemFile shortRecord(1024);
    shortRecord.Write("\x05", 1);
    shortRecord.SeekToBegin();
    const fs::path damaged = MakeProduct("Damaged.so", &shortRecord);
    library = dlopen(damaged.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_FALSE(Symbol<EntryFunction>(library, "ModuleEntry")(library));
    // A host that asks for the factory all the same gets none, not one of the defaults.
    EXPECT_EQ(Symbol<FactoryFunction>(library, "GetPluginFactory")(), nullptr);
    EXPECT_EQ(dlclose(library), 0);

    // The bare template has no archive at all.
    library = dlopen(CORVANE_PLUGIN_TEMPLATE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_FALSE(Symbol<PlainFunction>(library, "InitDll")());
    EXPECT_EQ(dlclose(library), 0);
}

} // namespace
