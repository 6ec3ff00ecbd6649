// The number and text converters and the number formatter through the engine bench:
// the documented edge cases as tables, how often each fires, and the formatter's cache
// and its refusal of formats that could read or write beyond its one value.
#include "components/data/strings/CInstTextConversions.h"
#include "tests/components/data/strings/TextBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected text is a std::string and not a C string, because the row for code 0 expects one
// zero byte, which differs from an empty text.
struct IntToText {
    int typeId;
    int value;
    std::string expected;
};

TEST(TextConversions, NumbersBecomeText)
{
    // Type 431 keeps only the low byte of the number: 321 is 256 + 65 and gives A. Type 510 writes
    // capital digits and pads to an even count, so 10 gives 0A and 256 gives 0100. Negative
    // numbers show their 32-bit two's complement form, FFFFFFFE for -2.
    const IntToText cases[] = {
        {431, 65, "A"}, {431, 321, "A"}, {431, 0, std::string(1, '\0')}, {431, 233, "\xE9"},
        {510, 10, "0A"}, {510, 255, "FF"}, {510, 4096, "1000"}, {510, -2, "FFFFFFFE"},
        {510, 0, "00"}, {510, 256, "0100"},
    };
    for (const IntToText& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + " of " + std::to_string(c.value));
        TextBench bench;
        CInst* converter = c.typeId == 431 ? static_cast<CInst*>(bench.Make<CInstAsciiToString>(431))
                                           : bench.Make<CInstIntToHex>(510);
        bench.FeedInt(converter, 0, c.value);
        EXPECT_EQ(Text(converter->R2L_GetString(bench.NewId(), 0)), c.expected);
    }
}

struct TextToText {
    int typeId;
    const char* text;
    std::string expected;
};

TEST(TextConversions, HexadecimalTextBecomesBytesAndBits)
{
    // Both converters read two characters at a time and drop an odd one at the end, so "4" gives
    // nothing. A pair that is not hexadecimal leaves the last value standing: in "41zz42" the
    // middle pair repeats A, and in "zz41" it is still 0, giving a zero byte.
    const TextToText cases[] = {
        {593, "4142", "AB"},
        {593, "41zz42", "AAB"},
        {593, "", ""},
        {593, "4", ""},
        {593, "41424", "AB"},
        {593, "zz41", std::string(1, '\0') + "A"},
        {1001, "FF00", "1111111100000000"},
        {1001, "1", ""},
        {1001, "0Ff", "00001111"},
        {1001, "A5", "10100101"},
        {1001, "zz", "00000000"},
        // The scan keeps its sign: -15 is written from its low 8 bits.
        {1001, "-F", "11110001"},
        {593, "-F", "\xF1"},
    };
    for (const TextToText& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + " of '" + c.text + "'");
        TextBench bench;
        CInst* converter = c.typeId == 593 ? static_cast<CInst*>(bench.Make<CInstHexToString>(593))
                                           : bench.Make<CInstHexToBinary>(1001);
        bench.FeedText(converter, 0, c.text);
        EXPECT_EQ(Text(converter->R2L_GetString(bench.NewId(), 0)), c.expected);
    }
}

TEST(TextConversions, HexadecimalTextBecomesAnInteger)
{
    // Leading blanks and a 0x prefix are accepted, and reading stops at the first character that
    // is no digit, so " 7fz" gives 127. With no digit at all the answer is 0. Eight F digits fill
    // all 32 bits and come out as -1.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"ff", 255}, {"0x1A", 26}, {" 7fz", 127}, {"zz", 0}, {"", 0}, {"FFFFFFFF", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextBench bench;
        CInst* converter = bench.Make<CInstHexToInt>(511);
        bench.FeedText(converter, 0, c.text);
        EXPECT_EQ(converter->R2L_GetInt(bench.NewId(), 0), c.expected);
    }
}

// Every converter passes each call id on once, whichever input it came through.
TEST(TextConversions, ConvertersFireOncePerCallId)
{
    for (int typeId : {431, 510, 511, 593, 1001}) {
        SCOPED_TRACE(typeId);
        TextBench bench;
        CInst* converter = nullptr;
        switch (typeId) {
        case 431: converter = bench.Make<CInstAsciiToString>(typeId); break;
        case 510: converter = bench.Make<CInstIntToHex>(typeId); break;
        case 511: converter = bench.Make<CInstHexToInt>(typeId); break;
        case 593: converter = bench.Make<CInstHexToString>(typeId); break;
        default: converter = bench.Make<CInstHexToBinary>(typeId); break;
        }
        CProbeInst* probe = bench.Probe(converter);
        // Drops what the probe recorded while it was being linked, so the final list holds only
        // the triggers below.
        ArrayBench::Forget({probe});
        const CallId id = bench.NewId();
        converter->L2R_TriggerId(id, 0);
        converter->L2R_TriggerId(id, 0);
        // A new id must pass again. Without this step, a converter that fired once and then stayed
        // silent would also satisfy the test.
        const CallId next = bench.NewId();
        converter->L2R_TriggerId(next, 0);
        EXPECT_EQ(ArrayBench::Ids(probe), (std::vector<CallId>{id, next}));
    }
}

// One format with its linked value. The number is held as a float for both source types and cut to
// an int for the Int rows.
struct FormatCase {
    const char* format;
    int sourceType; // 0: input 0 unlinked
    float value;
    std::string expected;
};

TEST(FormatString, FormatsTheOneTypedValue)
{
    // An accepted format has exactly one conversion that suits a number; %% is plain text and does
    // not count. An empty result marks a refusal: %s and %n would take the number for an address,
    // a second conversion or a * would need another argument, and huge widths or precisions would
    // need a huge buffer. Two rows hide the large precision behind an odd % sequence. In the last
    // row the format is good but no value is linked.
    const FormatCase cases[] = {
        {"%.2f", ctFloat, 3.14159f, "3.14"},
        {"%d", ctInt, 7, "7"},
        {"%x", ctInt, 255, "ff"},
        {"%08.3e", ctFloat, -1e-5f, "-1.000e-005"},
        {"v=%d%%", ctInt, -3, "v=-3%"},
        {"%s", ctInt, 7, ""},
        {"%n", ctInt, 7, ""},
        {"%-5s", ctInt, 7, ""},
        {"%d %d", ctInt, 7, ""},
        {"%*d", ctInt, 7, ""},
        {"%.*f", ctFloat, 1, ""},
        {"%99999d", ctInt, 1, ""},
        {"%l0%.30900000F", ctFloat, 1, ""},
        {"%5%%.99999f", ctFloat, 1, ""},
        {"%I64d", ctInt, 5, "5"},
        {"%d", 0, 7, ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        TextBench bench;
        CInst* formatter = bench.Make<CInstFormatString>(407);
        if (c.sourceType != 0) {
            CValueInst* value = bench.Feed(formatter, 0, c.sourceType);
            // Both fields are filled so that one row layout serves either link type.
            value->floatValue = c.value;
            value->intValue = int(c.value);
        }
        bench.FeedText(formatter, 1, c.format);
        // The formatter keeps its text until a trigger, so this makes sure the read below uses
        // both feeds.
        formatter->L2R_TriggerId(bench.NewId(), 1);
        EXPECT_EQ(Text(formatter->R2L_GetString(bench.NewId(), 0)), c.expected);
    }
}

// A Float value is passed as a double, so "%d" of it reads the double's bits, not 2.
TEST(FormatString, AnIntegerConversionOfAFloatLinkIsNotTheTruncatedValue)
{
    // The last argument says whether the value comes from a Float link. If it does, the double
    // goes to the format as it is; the low half of 2.9 is 0x33333333, or 858993459. If not, it is
    // cut to the integer 2 first.
    EXPECT_NE(CInstFormatString::FormatValue("%d", 2.9, true), "2");
    EXPECT_EQ(CInstFormatString::FormatValue("%d", 2.9, false), "2");
}

// The text is kept until a trigger: a changed value without one answers the old text.
TEST(FormatString, ATriggerRecomputesTheKeptText)
{
    TextBench bench;
    CInst* formatter = bench.Make<CInstFormatString>(407);
    CValueInst* value = bench.Feed(formatter, 0, ctFloat);
    bench.FeedText(formatter, 1, "%.1f");
    CProbeInst* probe = bench.Probe(formatter);
    ArrayBench::Forget({probe});
    // Set after linking and without a trigger. The first read still sees it, because no text is
    // being kept yet.
    value->floatValue = 1.25f;
    // 1.25 is exact in binary and so a true tie. The expected text rounds it away from zero;
    // rounding half to even would give 1.2.
    EXPECT_EQ(Text(formatter->R2L_GetString(bench.NewId(), 0)), "1.3");
    value->floatValue = 2.5f;
    // A new call id alone does not refresh the text, as only a trigger drops it.
    EXPECT_EQ(Text(formatter->R2L_GetString(bench.NewId(), 0)), "1.3");
    const CallId id = bench.NewId();
    formatter->L2R_TriggerId(id, 0);
    EXPECT_EQ(Text(formatter->R2L_GetString(bench.NewId(), 0)), "2.5");
    // Exactly one entry: the trigger was passed on with its own id, and the reads fired nothing.
    EXPECT_EQ(ArrayBench::Ids(probe), (std::vector<CallId>{id}));
}

} // namespace
