/*
 * Checks three components that each put one text out: a random GUID, the network interfaces'
 * hardware addresses and an identifier of the root volume. Each test builds an InfoRig, makes its
 * component there and reads output 0, mostly through Fire, which triggers the component and then
 * reads its text. The GUID is there from the start and changes on a trigger, while the other two
 * texts are empty until the first one. Expected values for those two are worked out here from the
 * running system, so the tests hold on different machines.
 */
#include "base/StringUtils.h"
#include "components/system/info/CInstGenerateGuid.h"
#include "components/system/info/CInstHDSerial.h"
#include "components/system/info/CInstMAC.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/statvfs.h>

namespace {

constexpr int kGuidId = 606;
constexpr int kMacId = 530;
constexpr int kSerialId = 531;

struct InfoRig {
    InfoRig()
    {
        // The three rows have the same shape, one trigger input and one text output, which is why
        // Fire can use index 0 on both sides for each of them.
        for (int id : {kGuidId, kMacId, kSerialId})
            bench.Bench().Catalogue().Define(id, {ctTrigger}, {ctString});
    }

    // Triggers the component and answers its text, checking the trigger went on once.
    CString Fire(CInst* component)
    {
        CProbeInst* probe = bench.Probe(component, 0);
        // Linking the probe counts as a trigger too, so without this clear the count below would
        // be 2.
        probe->triggers.clear();
        bench.Trigger(component, 0);
        EXPECT_EQ(probe->triggers.size(), 1u);
        return component->R2L_GetString(bench.NewId(), 0);
    }

    WaveBench bench;
};

std::set<std::string> Split(const CString& text)
{
    // A set drops the order and any repeats, so the comparison does not depend on how the system
    // lists its interfaces. Empty text gives an empty set.
    std::set<std::string> parts;
    std::string s = text.GetString();
    for (size_t start = 0; start < s.size();) {
        // Without a further comma, find gives npos and min turns it into the text's length. For
        // "a,b" the first pass cuts at 1 and goes on at 2, the second cuts at 3 and sets start to
        // 4, which ends the loop.
        const size_t comma = std::min(s.find(',', start), s.size());
        parts.insert(s.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

} // namespace

TEST(GenerateGuid, IsARandomVersion4GuidKeptUntilTriggered)
{
    InfoRig rig;
    auto* guid = rig.bench.Make<CInstGenerateGuid>(kGuidId);
    const CString first = guid->R2L_GetString(0, 0);
    GUID parsed;
    ASSERT_TRUE(StringToGuid(first, parsed)) << first.GetString();
    const std::string digits = first.GetString();
    EXPECT_TRUE(std::none_of(digits.begin(), digits.end(), [](char ch) { return std::islower(static_cast<unsigned char>(ch)); }));
    // The top four bits of Data3 hold the GUID's version, and the top two bits of Data4[0] its
    // variant, binary 10.
    EXPECT_EQ(parsed.Data3 >> 12, 4);
    EXPECT_EQ(parsed.Data4[0] & 0xC0, 0x80);
    EXPECT_EQ(guid->R2L_GetString(0, 1), "");

    auto* reloaded = rig.bench.Make<CInstGenerateGuid>(kGuidId);
    // A second component must start with a GUID of its own, otherwise the equality after the load
    // would prove nothing.
    EXPECT_NE(reloaded->R2L_GetString(0, 0), first);
    WaveBench::LoadBody(reloaded, WaveBench::SaveBody(guid), 0);
    EXPECT_EQ(reloaded->R2L_GetString(0, 0), first);

    std::set<std::string> seen{first.GetString()};
    for (int i = 0; i < 4; ++i) {
        const CString next = rig.Fire(guid);
        // 32 digits, 4 hyphens and 2 braces make 38 characters.
        EXPECT_EQ(next.GetLength(), 38);
        // insert answers false for a text already in the set, so a repeat of the first or of an
        // earlier GUID fails here.
        EXPECT_TRUE(seen.insert(next.GetString()).second) << next.GetString();
    }
}

TEST(GenerateGuid, PassesTheArrivingCallIdOn)
{
    InfoRig rig;
    auto* guid = rig.bench.Make<CInstGenerateGuid>(kGuidId);
    CProbeInst* probe = rig.bench.Probe(guid, 0);
    probe->triggers.clear(); // the link itself announces a trigger
    const CallId id = rig.bench.NewId();
    guid->L2R_TriggerId(id, 0);
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(probe->triggers[0].id, id);
}

TEST(GenerateGuid, ATruncatedBodyFailsTheLoad)
{
    InfoRig rig;
    auto* guid = rig.bench.Make<CInstGenerateGuid>(kGuidId);
    std::vector<BYTE> body = WaveBench::SaveBody(guid);
    body.resize(body.size() - 5);
    EXPECT_ANY_THROW(WaveBench::LoadBody(guid, body, 0));
}

TEST(MacAddresses, FormatInOrderWithoutRepeatsOrZeros)
{
    const MacAddress one{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01};
    const MacAddress two{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x02};
    const MacAddress zero{};
    // Zero addresses are dropped and a repeat keeps its first place: {zero, one, zero, two, one}
    // gives one, then two. An address with a single non-zero byte still counts.
    struct Case {
        std::vector<MacAddress> list;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{zero}, ""},
        {{one}, "AA-BB-CC-DD-EE-01"},
        {{one, one}, "AA-BB-CC-DD-EE-01"},
        {{one, two}, "AA-BB-CC-DD-EE-01,AA-BB-CC-DD-EE-02"},
        {{two, one}, "AA-BB-CC-DD-EE-02,AA-BB-CC-DD-EE-01"},
        {{zero, one, zero, two, one}, "AA-BB-CC-DD-EE-01,AA-BB-CC-DD-EE-02"},
        {{{0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}}, "0A-00-00-00-00-00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MacAddressText(c.list), c.text);
    }
}

TEST(MacAddresses, TheComponentListsTheSystemsInterfaces)
{
    std::set<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        std::ifstream file(entry.path() / "address");
        std::string address;
        // Six digit pairs and five separators make 17 characters; entries of another length,
        // without an address or with all zeros are left out.
        if (!(file >> address) || address.size() != 17 || address == "00:00:00:00:00:00")
            continue;
        for (char& ch : address)
            ch = ch == ':' ? '-' : char(std::toupper(static_cast<unsigned char>(ch)));
        expected.insert(address);
    }
    InfoRig rig;
    auto* mac = rig.bench.Make<CInstMAC>(kMacId);
    EXPECT_EQ(mac->R2L_GetString(0, 0), "");
    const CString text = rig.Fire(mac);
    EXPECT_EQ(Split(text), expected) << text.GetString();
}

TEST(HDSerial, IsTheRootVolumesFileSystemId)
{
    struct statvfs info {};
    ASSERT_EQ(statvfs("/", &info), 0);
    // The cast keeps the low 32 bits of the id, and a zero result stands for an empty text instead
    // of "0".
    const auto serial = uint32_t(info.f_fsid);
    const CString expected = serial ? FormatString("%X", unsigned(serial)) : CString();

    InfoRig rig;
    auto* hd = rig.bench.Make<CInstHDSerial>(kSerialId);
    EXPECT_EQ(hd->R2L_GetString(0, 0), "");
    EXPECT_EQ(rig.Fire(hd), expected);
    EXPECT_EQ(RootVolumeSerialText(), expected);
}
