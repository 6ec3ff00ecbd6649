// The modulation matrix: the route text read into tables, the mix it writes into the
// stream code (checked against GNU objdump in both targets), its types, its spare
// connectors on both sides and its stored body.
#include "components/logic/CInstModMatrix.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "tests/components/logic/LogicBench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

// Counts the relinks that reach it.
class CRelinkSink : public CInst {
public:
    using CInst::CInst;
    void L2R_ReLink(CallId, int16_t) override { ++relinks; }
    int relinks = 0;
};

// A matrix with `sources` Poly sources at data offsets 0x100, 0x200, ... and
// `destinations` linked Poly outputs; its destination slots are placed from 0x2000.
struct Matrix {
    Matrix(LogicBench& bench, const char* text, int sources, int destinations) : bench(bench)
    {
        matrix = bench.Make<CInstModMatrix>(LogicBench::kMatrix);
        routes = bench.Feed(matrix, 0, ctString);
        routes->stringValue = text;
        for (int s = 0; s < sources; ++s)
            bench.StreamFeed(matrix, s + 1, ctPoly, 0x100 * (s + 1));
        for (int d = 0; d < destinations; ++d) {
            auto* sink = bench.Make<CRelinkSink>(9100 + ctPoly);
            bench.Connect(matrix, d, sink, 0);
            sinks.push_back(sink);
        }
        int next = 0x2000;
        matrix->R2L_AllocateOffsets(bench.NewId(), &next, 0);
    }
    // The bytes of one code section, compiled with a fresh call id.
    std::vector<BYTE> Section(int section)
    {
        std::vector<BYTE> code(512);
        CodeBuffer buffer{code.data(), int(code.size())};
        CompileTarget target;
        int length = 0;
        matrix->R2L_Compile(bench.NewId(), &target, section, &buffer, &length, 0);
        code.resize(size_t(length));
        return code;
    }
    LogicBench& bench;
    CInstModMatrix* matrix;
    CValueInst* routes;
    std::vector<CRelinkSink*> sinks;
};

std::vector<BYTE> Op(BYTE b0, BYTE b1, BYTE b2, uint32_t d)
{
    return {b0, b1, b2, BYTE(d), BYTE(d >> 8), BYTE(d >> 16), BYTE(d >> 24)};
}
std::vector<BYTE> Load(uint32_t d) { return Op(0x0F, 0x28, 0x85, d); }
std::vector<BYTE> Add(uint32_t d) { return Op(0x0F, 0x58, 0x85, d); }
std::vector<BYTE> Store(uint32_t d) { return Op(0x0F, 0x29, 0x85, d); }
std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> all;
    for (const std::vector<BYTE>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// objdump's reading of the bytes: one "length text" line per instruction.
std::vector<std::string> Objdump(const std::vector<BYTE>& code, bool x64)
{
    std::string path = testing::TempDir() + "mod_matrix_XXXXXX";
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    if (fd < 0)
        return {};
    EXPECT_EQ(write(fd, code.data(), code.size()), ssize_t(code.size()));
    close(fd);
    const std::string command = std::string("objdump -D -b binary -M intel --insn-width=16 -m ") +
                                (x64 ? "i386:x86-64 " : "i386 ") + path;
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        const std::regex line(R"(^\s*[0-9a-f]+:\t([0-9a-f ]+)\t(\S+)\s*(.*?)\s*$)");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string text(buffer);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            std::smatch m;
            if (std::regex_match(text, m, line)) {
                const std::string bytes = std::regex_replace(m[1].str(), std::regex(" "), "");
                lines.push_back(std::to_string(bytes.size() / 2) + " " + m[2].str() + " " + m[3].str());
            }
        }
        EXPECT_EQ(pclose(pipe), 0) << "objdump (binutils) is needed: " << command;
    }
    unlink(path.c_str());
    return lines;
}

TEST(ModMatrixCode, TwoSourcesIntoOneDestinationAreLoadAddStore)
{
    LogicBench bench;
    Matrix m(bench, "0,0,1,0", 2, 1);
    const std::vector<BYTE> code = m.Section(1);
    EXPECT_EQ(code, Join({Load(0x100), Add(0x200), Store(0x2000)}));
    EXPECT_EQ(Objdump(code, true),
              (std::vector<std::string>{"7 movaps xmm0,XMMWORD PTR [rbp+0x100]",
                                        "7 addps xmm0,XMMWORD PTR [rbp+0x200]",
                                        "7 movaps XMMWORD PTR [rbp+0x2000],xmm0"}));
    EXPECT_EQ(Objdump(code, false),
              (std::vector<std::string>{"7 movaps xmm0,XMMWORD PTR [ebp+0x100]",
                                        "7 addps xmm0,XMMWORD PTR [ebp+0x200]",
                                        "7 movaps XMMWORD PTR [ebp+0x2000],xmm0"}));
}

TEST(ModMatrixCode, UnroutedDestinationsGetTheZeroVectorInSectionOneOnly)
{
    LogicBench bench;
    Matrix m(bench, "0,0", 1, 2);
    const std::vector<BYTE> mix = Join({Load(0x100), Store(0x2000)});
    EXPECT_EQ(m.Section(1), Join({mix, Load(CSoundProcess::kZeroVectorOffset), Store(0x2010)}));
    for (int section : {0, 2, 3})
        EXPECT_EQ(m.Section(section), mix) << section;
    EXPECT_EQ(Objdump(m.Section(1), true)[2], "7 movaps xmm0,XMMWORD PTR [rbp+0x1000]");
}

TEST(ModMatrixCode, RouteTextsAndTheTablesTheyGive)
{
    struct Case {
        const char* text;
        std::vector<std::vector<int>> bySource; // two sources, three destinations
    };
    const Case cases[] = {
        {"", {{}, {}}},
        {"0,0,1", {{0}, {}}},              // the unpaired last number is ignored
        {"5,0", {{}, {}}},                 // a missing source
        {"0,3,-1,0", {{}, {}}},            // a missing and a negative number
        {"0,0,1,0,1,2", {{0}, {0, 2}}},
        {"0,1\r\n1,1", {{1}, {1}}},        // line breaks are separators
        {" 1 , 2 ,x,y", {{0}, {2}}},       // trimmed; text reads as 0
        {"0,0,0,0", {{0, 0}, {}}},         // a repeated pair counts twice
        {"99999999999,0,1,4294967296", {{}, {}}}, // saturated, then out of range
    };
    for (const Case& c : cases) {
        const ModRoutes routes = ModRoutes::Parse(c.text, 2, 3);
        EXPECT_EQ(routes.bySource, c.bySource) << c.text;
        ASSERT_EQ(routes.byDestination.size(), 3u) << c.text;
        for (size_t s = 0; s < c.bySource.size(); ++s)
            for (int d : c.bySource[s])
                EXPECT_NE(std::count(routes.byDestination[size_t(d)].begin(),
                                     routes.byDestination[size_t(d)].end(), int(s)),
                          0)
                    << c.text;
    }
}

TEST(ModMatrixCode, ARouteTextTooLongForTheBufferMarksItOverflowed)
{
    LogicBench bench;
    CString text;
    for (int k = 0; k < 200; ++k)
        text += "0,0,";
    Matrix m(bench, text.GetString(), 1, 1);
    std::vector<BYTE> code(64);
    CodeBuffer buffer{code.data(), int(code.size())};
    CompileTarget target;
    int length = 0;
    m.matrix->R2L_Compile(bench.NewId(), &target, 0, &buffer, &length, 0);
    EXPECT_TRUE(buffer.overflow);
    EXPECT_LE(length, 64);
}

TEST(ModMatrix, ANewTextRelinksEveryOutputAndTheSameTextNothing)
{
    LogicBench bench;
    Matrix m(bench, "0,0,1,0", 2, 2);
    m.routes->stringValue = "0,1";
    m.matrix->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(m.matrix->GetRoutes().bySource, (std::vector<std::vector<int>>{{1}, {}}));
    EXPECT_EQ(m.sinks[0]->relinks, 1);
    EXPECT_EQ(m.sinks[1]->relinks, 1);
    m.matrix->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(m.sinks[0]->relinks, 1);
    EXPECT_EQ(m.sinks[1]->relinks, 1);
    // A relink from upstream passes only to the routed destinations, once per call id.
    const CallId relink = bench.NewId();
    m.matrix->L2R_ReLink(relink, 1);
    m.matrix->L2R_ReLink(relink, 2);
    EXPECT_EQ(m.sinks[0]->relinks, 1);
    EXPECT_EQ(m.sinks[1]->relinks, 2);
}

TEST(ModMatrix, TypesOtherThanFloatAndBooleanStreamsBecomeStream)
{
    struct Case {
        int source;
        int expected;
    };
    for (Case c : {Case{ctFloat, ctStream}, Case{ctPolyDouble, ctStream}, Case{ctMonoDouble, ctStream},
                   Case{ctPoly, ctPoly}, Case{ctMono, ctMono}, Case{ctMonoBoolean, ctMonoBoolean}}) {
        LogicBench bench;
        auto* matrix = bench.Make<CInstModMatrix>(LogicBench::kMatrix);
        bench.Feed(matrix, 1, c.source);
        EXPECT_EQ(matrix->GetInputType(), c.expected) << c.source;
        EXPECT_EQ(matrix->GetOutputType(), c.expected) << c.source;
        EXPECT_EQ(matrix->GetInput(1)->GetType(), c.expected) << c.source;
        EXPECT_EQ(matrix->GetInput(2)->GetType(), ctTemplate) << c.source;
    }
}

TEST(ModMatrix, ParkedSourcesComeBackLowestFirst)
{
    LogicBench bench;
    auto* matrix = bench.Make<CInstModMatrix>(LogicBench::kMatrix);
    std::vector<CLink*> links;
    for (int s = 0; s < 3; ++s)
        links.push_back(bench.Connect(bench.Make<CInst>(9000 + ctPoly), 0, matrix, s + 1));
    ASSERT_EQ(matrix->GetInputCount(), 5);
    CConnectorIn* third = matrix->GetInput(3);
    CConnectorIn* spare = matrix->GetInput(4);
    EXPECT_EQ(spare->GetYOffset(), 3 + 2 * 4);
    LogicBench::Disconnect(links[2]);
    LogicBench::Disconnect(links[1]);
    ASSERT_EQ(matrix->GetInputCount(), 3);
    bench.Connect(bench.Make<CInst>(9000 + ctPoly), 0, matrix, 2);
    ASSERT_EQ(matrix->GetInputCount(), 4);
    EXPECT_EQ(matrix->GetInput(3), third);
    bench.Connect(bench.Make<CInst>(9000 + ctPoly), 0, matrix, 3);
    ASSERT_EQ(matrix->GetInputCount(), 5);
    EXPECT_EQ(matrix->GetInput(4), spare);
    EXPECT_EQ(spare->GetIndex(), 4);
}

std::vector<BYTE> MatrixBody(int type, int sources, int destinations, const char* text)
{
    return ArchiveBytes([&](CArchive& ar) { ar << INT(type) << INT(sources) << INT(destinations) << CString(text); });
}

TEST(ModMatrixPersistence, ABodyRoundTripsItsConnectorsAndRoutes)
{
    LogicBench bench;
    auto* matrix = bench.Make<CInstModMatrix>(LogicBench::kMatrix);
    const std::vector<BYTE> body = MatrixBody(ctStream, 2, 3, "0,0,1,2");
    EXPECT_EQ(LogicBench::LoadBody(matrix, body), 0u);
    ASSERT_EQ(matrix->GetInputCount(), 4);
    ASSERT_EQ(matrix->GetOutputCount(), 4);
    for (int k : {1, 2})
        EXPECT_EQ(matrix->GetInput(k)->GetType(), ctStream);
    EXPECT_EQ(matrix->GetInput(3)->GetType(), ctTemplate);
    EXPECT_EQ(matrix->GetOutput(2)->GetType(), ctStream);
    EXPECT_EQ(matrix->GetOutput(3)->GetType(), ctTemplate);
    EXPECT_EQ(matrix->GetOutput(3)->GetYOffset(), 3 + 2 * 3);
    EXPECT_EQ(matrix->GetRoutes().bySource, (std::vector<std::vector<int>>{{0}, {2}}));
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { matrix->SaveBin(ar); }), body);
}

TEST(ModMatrixPersistence, CountsOutsideTheConnectorRangeFailTheLoad)
{
    LogicBench bench;
    for (auto [sources, destinations] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{40000, 1},
                                         std::pair{1, 40000}}) {
        auto* matrix = bench.Make<CInstModMatrix>(LogicBench::kMatrix);
        EXPECT_THROW(LogicBench::LoadBody(matrix, MatrixBody(ctStream, sources, destinations, "")),
                     CArchiveException);
        EXPECT_EQ(matrix->GetInputCount(), 2);
        EXPECT_EQ(matrix->GetOutputCount(), 1);
    }
}

} // namespace
