// The snippet cache: one assembly per text, clones placed apart from the cached image,
// the built-in snippets and which one each conversion takes. What the conversions
// compute is in compiled_code_test.cpp.
#include "AsmTestSupport.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/text/SnippetCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Section1(const CCodeImage& image)
{
    return std::vector<BYTE>(image.GetSectionData(1), image.GetSectionData(1) + image.GetSectionSize(1));
}

// The snippet `id` placed as the conversion functions place it.
std::vector<BYTE> Placed(int id, int io, int tmp)
{
    auto image = CloneBuiltInCodeSnippet(id);
    image->SetVariableAddress("io", io);
    image->SetVariableAddress("tmp", tmp);
    return Section1(*image);
}

TEST(SnippetCache, EveryBuiltInSnippetAssemblesForBothTargets)
{
    int count = 0;
    for (int id = 0; id < 40; ++id) {
        const CString text = GetBuiltInSnippetText(id);
        const bool exists =
            id <= 2 || (id >= 10 && id <= 18) || (id >= 20 && id <= 28) || (id >= 30 && id <= 32);
        EXPECT_EQ(!text.IsEmpty(), exists) << id;
        EXPECT_EQ(GetBuiltInCodeSnippet(id) != nullptr, exists) << id;
        if (!exists)
            continue;
        ++count;
        for (const int target : {1, 2})
            EXPECT_FALSE(AssembleCode(text, target)->IsFailed()) << id << " target " << target;
        EXPECT_EQ(GetBuiltInCodeSnippet(id)->GetSectionSize(0), 0) << id;
    }
    EXPECT_EQ(count, 3 + 9 + 9 + 3);
    BYTE buffer[16];
    EXPECT_EQ(CopyBuiltInSnippetSection(19, buffer, 1), 0);
    EXPECT_EQ(CloneBuiltInCodeSnippet(29), nullptr);
}

TEST(SnippetCache, FrameSnippetsKeepXmm6AndXmm7InTheDataBlock)
{
    std::vector<BYTE> entry(64), exit(64);
    const int entryLength = CopyBuiltInSnippetSection(asFrameEntry, entry.data(), 1);
    const int exitLength = CopyBuiltInSnippetSection(asFrameExit, exit.data(), 1);
    entry.resize(size_t(entryLength));
    exit.resize(size_t(exitLength));
    if (kAsmBuildTarget == 2) {
        // push rbp; mov rbp,rdx; movaps [rbp+4208],xmm6; movaps [rbp+4224],xmm7
        EXPECT_EQ(entry, (std::vector<BYTE>{0x55, 0x48, 0x8B, 0xEA, 0x0F, 0x29, 0xB5, 0x70, 0x10, 0, 0, 0x0F,
                                            0x29, 0xBD, 0x80, 0x10, 0, 0}));
        EXPECT_EQ(exit, (std::vector<BYTE>{0x0F, 0x28, 0xBD, 0x80, 0x10, 0, 0, 0x0F, 0x28, 0xB5, 0x70, 0x10,
                                           0, 0, 0x5D, 0xC3}));
    } else {
        EXPECT_EQ(entry, (std::vector<BYTE>{0x55, 0x8B, 0xEA}));
        EXPECT_EQ(exit, (std::vector<BYTE>{0x5D, 0xC3}));
    }
}

TEST(SnippetCache, TextsAssembleOncePerProcessAndClonesArePlacedApart)
{
    const CCodeImage* first = GetBuiltInCodeSnippet(asLoadBase + 4);
    EXPECT_EQ(GetBuiltInCodeSnippet(asLoadBase + 4), first);
    EXPECT_EQ(FindCachedCodeImage(GetBuiltInSnippetText(asLoadBase + 4)), first);

    auto a = CloneBuiltInCodeSnippet(asLoadBase + 4);
    auto b = CloneBuiltInCodeSnippet(asLoadBase + 4);
    a->SetVariableAddress("io", 12528);
    b->SetVariableAddress("io", 13056);
    EXPECT_NE(Section1(*a), Section1(*b));
    // movapd xmm0,io[0]: the field after 66 0F 28 85 stays 0 in the cached image.
    uint32_t field = 1;
    std::memcpy(&field, first->GetSectionData(1) + 4, 4);
    EXPECT_EQ(field, 0u);

    // A key of the caller's choosing, and a text as its own key.
    const CCodeImage* keyed = AssembleIntoCache("TestComponent:variant", "cdq;ret;");
    EXPECT_EQ(FindCachedCodeImage("TestComponent:variant"), keyed);
    EXPECT_EQ(FindCachedCodeImage("TestComponent:Variant"), nullptr);
    EXPECT_EQ(CloneCachedCodeImage("TestComponent:variant")->GetSectionSize(1), 2);
    BYTE code[4] = {};
    EXPECT_EQ(CopyCodeSectionByText("rdtsc;ret;", code, 1), 3);
    EXPECT_EQ(code[2], 0xC3);
    EXPECT_NE(FindCachedCodeImage("rdtsc;ret;"), nullptr);
    // Assembling a key again replaces its image; what was handed out stays readable.
    const CCodeImage* again = AssembleIntoCache("TestComponent:variant", "ret;");
    EXPECT_EQ(FindCachedCodeImage("TestComponent:variant"), again);
    EXPECT_EQ(keyed->GetSectionSize(1), 2);
    // A text that does not assemble is kept as its failed image.
    EXPECT_EQ(CopyCodeSectionByText("nonsense;", code, 1), 0);
    EXPECT_TRUE(FindCachedCodeImage("nonsense;")->IsFailed());
}

TEST(SnippetCache, ConversionsTakeTheSnippetOfTheirKinds)
{
    EXPECT_EQ(GetStreamValueKind(ctStream), svkFloat);
    EXPECT_EQ(GetStreamValueKind(ctPoly), svkFloat);
    EXPECT_EQ(GetStreamValueKind(ctInt), svkFloat);
    for (const int type : {ctStreamDouble, ctPolyDouble, ctMonoDouble, ctMono4Double})
        EXPECT_EQ(GetStreamValueKind(type), svkDouble) << type;
    for (const int type : {ctPolyBoolean, ctMonoBoolean, ctStreamBoolean})
        EXPECT_EQ(GetStreamValueKind(type), svkBoolean) << type;

    EXPECT_EQ(Section1(*GetStreamLoadCode(ctStream, ctStreamDouble, 12528, 12560)), Placed(11, 12528, 12560));
    EXPECT_EQ(Section1(*GetStreamAddCode(ctMonoDouble, ctStream, 12528, 12560)), Placed(23, 12528, 12560));
    EXPECT_EQ(Section1(*GetStreamStoreCode(ctPolyDouble, 12528)), Placed(31, 12528, 0));
    // Equal kinds need no scratch, even a negative one.
    EXPECT_EQ(Section1(*GetStreamLoadCode(ctStreamBoolean, ctPolyBoolean, 12528, -1)), Placed(18, 12528, 0));
    for (const auto& [from, to] : {std::pair{ctStream, ctStreamDouble}, std::pair{ctStreamBoolean, ctMono}}) {
        try {
            GetStreamLoadCode(from, to, 12528, -1);
            ADD_FAILURE() << "no exception";
        } catch (const char* text) {
            EXPECT_STREQ(text, "Unexpected stream type difference");
        }
        EXPECT_THROW(GetStreamAddCode(from, to, 12528, -1), const char*);
    }
}

} // namespace
