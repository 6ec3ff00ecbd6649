// The driver probes against fake vendor libraries built with the tests: all files and
// symbols present, a missing second file, a missing symbol, one message per probe shown
// only on the UI thread's drain; the binding of function tables; and the deliverable's
// dynamic section, which must name none of the vendors' libraries.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kMissing = "/nonexistent/corvane/libmissing.so.1";

class DriverProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(UiThread::IsRunning());
        UiThread::RunOneDrain();
        ResetDriverProbeWarnings();
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_shown.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        UiThread::RunOneDrain();
        SetMessageBoxHandler(m_previous);
        for (size_t i = 0; i < kVendorFamilyCount; ++i)
            ResetVendorLibraryFiles(VendorFamily(i));
        ResetDriverProbeWarnings();
    }
    std::vector<std::string> Drain()
    {
        UiThread::RunOneDrain();
        return std::exchange(m_shown, {});
    }

    std::vector<std::string> m_shown;
    MessageBoxHandler m_previous;
};

TEST_F(DriverProbeTest, AllFilesAndSymbolsPresentAnswerTrueWithoutAMessage)
{
    SetVendorLibraryFiles(VendorFamily::labJack, {CORVANE_FAKE_VENDOR_FULL, CORVANE_FAKE_VENDOR_SECOND},
                          {"FakeVendorOpen", "FakeVendorSecond"});
    EXPECT_TRUE(CheckLabJackDlls(true, true));
    EXPECT_TRUE(CheckLabJackDlls(true, true));
    EXPECT_TRUE(Drain().empty());
}

struct MissingCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> symbols;
};

TEST_F(DriverProbeTest, AMissingFileOrSymbolShowsOneMessageOnlyAtTheDrain)
{
    const MissingCase cases[] = {
        {"second file missing", {CORVANE_FAKE_VENDOR_FULL, kMissing}, {}},
        {"first file missing", {kMissing, CORVANE_FAKE_VENDOR_SECOND}, {}},
        {"symbol missing", {CORVANE_FAKE_VENDOR_LACKING, CORVANE_FAKE_VENDOR_SECOND}, {"FakeVendorClose"}},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDriverProbeWarnings();
        SetVendorLibraryFiles(VendorFamily::labJack, c.files, c.symbols);
        EXPECT_FALSE(CheckLabJackDlls(true, true));
        EXPECT_TRUE(m_shown.empty()); // not on the calling thread
        const std::vector<std::string> shown = Drain();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], GetVendorLibraryRow(VendorFamily::labJack).messageText);
        EXPECT_NE(shown[0].find("liblabjackud.so.0"), std::string::npos); // names the file to install
        EXPECT_FALSE(CheckLabJackDlls(true, true));
        EXPECT_TRUE(Drain().empty());
    }
}

TEST_F(DriverProbeTest, EachProbeHasItsOwnFlagAndWarnOffLeavesItUnset)
{
    struct Probe {
        VendorFamily family;
        bool (*check)(bool, bool);
    };
    const Probe probes[] = {
        {VendorFamily::owl, CheckOwlDlls},       {VendorFamily::ftdi, CheckFtdiDll},
        {VendorFamily::phidgets, CheckPhidgetsDll}, {VendorFamily::xinput, CheckXInputDll},
        {VendorFamily::ximea, CheckXimeaDll},    {VendorFamily::labJack, CheckLabJackDlls},
    };
    for (const Probe& probe : probes)
        SetVendorLibraryFiles(probe.family, {kMissing});
    for (const Probe& probe : probes) {
        SCOPED_TRACE(GetVendorLibraryRow(probe.family).messageId);
        EXPECT_FALSE(probe.check(false, true));
        EXPECT_TRUE(Drain().empty());
        EXPECT_FALSE(probe.check(true, true));
        EXPECT_EQ(Drain(), std::vector<std::string>{GetVendorLibraryRow(probe.family).messageText});
        EXPECT_FALSE(probe.check(true, false)); // without once: every time
        EXPECT_EQ(Drain().size(), 1u);
    }
    // A library installed after the message: found, though the flag stays set.
    SetVendorLibraryFiles(VendorFamily::ftdi, {CORVANE_FAKE_VENDOR_FULL});
    EXPECT_TRUE(CheckFtdiDll(true, true));
}

TEST_F(DriverProbeTest, FunctionTablesBindAllOrNothing)
{
    SetVendorLibraryFiles(VendorFamily::hidapi, {CORVANE_FAKE_VENDOR_LACKING, CORVANE_FAKE_VENDOR_SECOND});
    const char* const complete[] = {"FakeVendorOpen", "FakeVendorSecond"};
    FARPROC table[2] = {};
    ASSERT_TRUE(BindVendorFunctions(VendorFamily::hidapi, complete, table));
    EXPECT_EQ(reinterpret_cast<int (*)()>(table[0])(), 1);
    EXPECT_EQ(reinterpret_cast<int (*)()>(table[1])(), 3);

    const char* const incomplete[] = {"FakeVendorOpen", "FakeVendorClose"};
    EXPECT_FALSE(BindVendorFunctions(VendorFamily::hidapi, incomplete, table));
    EXPECT_EQ(table[0], nullptr);
    EXPECT_EQ(table[1], nullptr);

    SetVendorLibraryFiles(VendorFamily::hidapi, {kMissing});
    table[0] = reinterpret_cast<FARPROC>(&DriverProbeTest::SetUpTestSuite);
    EXPECT_FALSE(BindVendorFunctions(VendorFamily::hidapi, complete, table));
    EXPECT_EQ(table[0], nullptr);
}

// The names in the DT_NEEDED entries of a 64-bit or 32-bit ELF file.
template <class Ehdr, class Shdr, class Dyn>
std::vector<std::string> NeededOf(const std::vector<char>& file)
{
    std::vector<std::string> needed;
    const auto* header = reinterpret_cast<const Ehdr*>(file.data());
    const auto* sections = reinterpret_cast<const Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC)
            continue;
        const char* strings = file.data() + sections[sections[i].sh_link].sh_offset;
        const auto* dyn = reinterpret_cast<const Dyn*>(file.data() + sections[i].sh_offset);
        for (size_t k = 0; k < sections[i].sh_size / sizeof(Dyn) && dyn[k].d_tag != DT_NULL; ++k) {
            if (dyn[k].d_tag == DT_NEEDED)
                needed.emplace_back(strings + dyn[k].d_un.d_val);
        }
    }
    return needed;
}

TEST(DeliverableLinks, NoVendorLibraryIsNeededByTheDeliverable)
{
#ifndef CORVANE_DELIVERABLE
    GTEST_SKIP() << "no deliverable in this build";
#else
    std::ifstream in(CORVANE_DELIVERABLE, std::ios::binary | std::ios::ate);
    std::vector<char> file(size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(file.data(), std::streamsize(file.size()));
    ASSERT_GT(file.size(), size_t(EI_NIDENT));
    const std::vector<std::string> needed = file[EI_CLASS] == ELFCLASS64
                                                ? NeededOf<Elf64_Ehdr, Elf64_Shdr, Elf64_Dyn>(file)
                                                : NeededOf<Elf32_Ehdr, Elf32_Shdr, Elf32_Dyn>(file);
    ASSERT_FALSE(needed.empty());
    for (size_t f = 0; f < kVendorFamilyCount; ++f) {
        for (const char* vendorFile : GetVendorLibraryRow(VendorFamily(f)).files) {
            for (const std::string& name : needed)
                EXPECT_NE(name, vendorFile);
        }
    }
#endif
}

} // namespace
