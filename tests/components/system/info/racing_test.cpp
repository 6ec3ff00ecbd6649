// The racing telemetry component: the text of a record (numbers, arrays, texts, names
// escaped as Ruby escapes them, checked against Ruby itself), headers that do not fit
// their record, and the readings over the tests' kit: the first event, an early false,
// a simulator that goes away or was never there, and stopping.
#include "components/system/info/TelemetryText.h"
#include "tests/components/system/info/RacingBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace {

using namespace racing_test;

// Lets the fake kit turn its short descriptions into real telemetry variables. The record size of
// 0 does not matter here, since only the variables are read back, and each index is below the
// count that was laid out.
std::vector<TelemetryVariable> Variables(const std::vector<FakeVariable>& fakes)
{
    CFakeTelemetrySdk sdk;
    sdk.SetLayout(0, fakes);
    std::vector<TelemetryVariable> variables;
    for (size_t i = 0; i < fakes.size(); ++i)
        variables.push_back(*sdk.GetVariable(int(i)));
    return variables;
}

std::string Inspect(std::string_view bytes)
{
    std::string out;
    AppendRubyInspect(out, bytes);
    return out;
}

// Runs Ruby 3.1 with Windows-1252 as its default encodings on the file's bytes (ARGV[0])
// and answers what the script printed.
std::string RunRuby(const std::string& script, const std::string& input)
{
    ScratchFolder folder;
    const std::string inputPath = (folder.Path() / "input").string();
    const std::string scriptPath = (folder.Path() / "script.rb").string();
    // Each stream is a temporary that is flushed and closed at the end of its statement, so Ruby
    // finds complete files. Binary mode keeps the bytes, CR LF included, as they are. The scratch
    // folder lives until the function returns, after Ruby has ended.
    std::ofstream(inputPath, std::ios::binary) << input;
    std::ofstream(scriptPath, std::ios::binary) << script;
    const std::string command =
        "ruby3.1 --disable=gems -E windows-1252:windows-1252 '" + scriptPath + "' '" + inputPath + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk;
        while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe))
            output.append(chunk.data(), n);
        // pclose waits for Ruby and gives its status. A script that an unescaped #{exit 3} ends
        // early therefore comes back as a failure text, which cannot equal the expected output.
        if (pclose(pipe) != 0)
            return "ruby failed: " + output;
    }
    return output;
}

// Two lower case digits for each byte. The cast comes before the shift because char may be signed:
// 0xE9 gives "e9", where a negative char would index outside the digits.
std::string Hex(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        out += kHex[uint8_t(c) >> 4];
        out += kHex[uint8_t(c) & 0xF];
    }
    return out;
}

TEST(TelemetryTextTest, RecordsAreWrittenAsRubyHashLiterals)
{
    // One record serves all the cases, each describing its own part: floats at 0, 48 and 52,
    // integers at 4 to 15, a Boolean at 16, bits at 20, a double at 24 and text at 32. The bytes
    // left at zero end the text before its count of 16.
    std::vector<uint8_t> record(64, 0);
    Put(record, 0, 3.14159f);
    Put(record, 4, int32_t(1));
    Put(record, 8, int32_t(2));
    Put(record, 12, int32_t(3));
    record[16] = 1;
    Put(record, 20, uint32_t(0x0F));
    // The nearest double to -2.005 lies slightly closer to zero, so two decimals give -2.00 and
    // not -2.01.
    Put(record, 24, -2.005);
    std::memcpy(record.data() + 32, "Pit \"A\"", 7);
    Put(record, 48, std::numeric_limits<float>::quiet_NaN());
    Put(record, 52, -std::numeric_limits<float>::infinity());
    struct Case {
        std::vector<FakeVariable> variables;
        std::string text;
    } const cases[] = {
        {{{TelemetryType::float32, 0, 1, "Speed"}}, "{\r\n\"Speed\"=>3.14\r\n}\r\n"},
        {{{TelemetryType::int32, 4, 3, "Gears"}}, "{\r\n\"Gears\"=>[1, 2, 3]\r\n}\r\n"},
        {{{TelemetryType::float32, 0, 1, "Speed"}, {TelemetryType::boolean, 16, 1, "OnTrack"}},
         "{\r\n\"Speed\"=>3.14,\r\n\"OnTrack\"=>1\r\n}\r\n"},
        {{{TelemetryType::bitField, 20, 1, "Flags"}, {TelemetryType::float64, 24, 1, "Lap"}},
         "{\r\n\"Flags\"=>0x0000000f,\r\n\"Lap\"=>-2.00\r\n}\r\n"},
        {{{TelemetryType::text, 32, 16, "Pit"}}, "{\r\n\"Pit\"=>\"Pit \\\"A\\\"\"\r\n}\r\n"},
        {{{TelemetryType::text, 32, 3, "Cut"}}, "{\r\n\"Cut\"=>\"Pit\"\r\n}\r\n"}, // ends at its count
        {{{TelemetryType::float32, 48, 2, "Odd"}}, "{\r\n\"Odd\"=>[Float::NAN, -Float::INFINITY]\r\n}\r\n"},
        {{}, "{\r\n\r\n}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatTelemetryRecord(Variables(c.variables), record), c.text);
    }
}

TEST(TelemetryTextTest, AHeaderThatDoesNotFitItsRecordGivesNoText)
{
    // Each row breaks one rule. Three int32 from offset 8 end at 8 + 12 = 20, past 16. The
    // wrapping count needs 0x7FFFFFFF * 8 bytes, whose low 32 bits are 0xFFFFFFF8, or -8 as a
    // signed number, so a check in 32 bits would let it pass.
    struct Case {
        const char* what;
        int32_t recordSize;
        FakeVariable variable;
    } const cases[] = {
        {"offset past the record", 16, {TelemetryType::float32, 16, 1, "A"}},
        {"last element past the record", 16, {TelemetryType::int32, 8, 3, "A"}},
        {"a count that wraps", 16, {TelemetryType::float64, 0, 0x7FFFFFFF, "A"}},
        {"negative offset", 16, {TelemetryType::boolean, -1, 1, "A"}},
        {"no elements", 16, {TelemetryType::boolean, 0, 0, "A"}},
        {"unknown type", 16, {TelemetryType(9), 0, 1, "A"}},
        {"record above 1 MiB", kMaxTelemetryRecord + 1, {TelemetryType::boolean, 0, 1, "A"}},
        {"empty record", 0, {TelemetryType::boolean, 0, 1, "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFakeTelemetrySdk sdk;
        sdk.SetLayout(c.recordSize, {c.variable});
        // The buffer has the size the header names, so a size mismatch does not hide the rule
        // under test. The empty record is the exception: its buffer keeps one byte.
        std::vector<uint8_t> record(size_t(std::max(c.recordSize, 1)), 0);
        EXPECT_EQ(TelemetryRecordText(sdk, record), kNoTelemetry);
    }
    CFakeTelemetrySdk sdk;
    sdk.SetLayout(16, {{TelemetryType::boolean, 0, 1, "A"}});
    std::vector<uint8_t> shorter(8, 0); // a record of another size than the header's
    EXPECT_EQ(TelemetryRecordText(sdk, shorter), kNoTelemetry);
    // The buffer now fits the header and the variable is valid, so the lost connection alone has
    // to give the answer without telemetry.
    sdk.SetConnected(false);
    std::vector<uint8_t> record(16, 0);
    EXPECT_EQ(TelemetryRecordText(sdk, record), kNoTelemetry);
}

TEST(TelemetryTextTest, EveryByteIsEscapedAsRubyInspectsIt)
{
    std::string input;
    std::vector<std::string> expected;
    // Grows both sides together, so line n of the input belongs to expected text n. The bytes
    // travel as hex because a raw line break or zero byte would upset the script's reading by
    // lines.
    auto add = [&](std::string_view bytes) {
        input += Hex(bytes) + "\n";
        expected.push_back(Inspect(bytes));
    };
    for (int byte = 0; byte < 256; ++byte)
        add(std::string(1, char(byte)));
    // In a Ruby string # starts an interpolation only before {, $ or @, so "#x" and a lone "#" are
    // the counterexamples and "##{" needs the escape on its second # only. The bytes 81, 8D and 90
    // have no character in Windows-1252.
    for (const char* text : {"a\"b", "back\\slash", "#{exit 3}", "#$0", "#@x", "#x", "##{", "#", "tab\there",
                             "caf\xE9", "\x81\x8D\x90", "\x80uro", "line\r\nend"})
        add(text);
    // Both encodings are Windows-1252, so inspect can show a character such as E9 as itself
    // instead of as an escape.
    const std::string printed = RunRuby(
        "Encoding.default_internal = 'windows-1252'\n"
        "File.readlines(ARGV[0], chomp: true).each { |h| puts [h].pack('H*').force_encoding('windows-1252').inspect "
        "}\n",
        input);
    std::string ours;
    for (const std::string& line : expected)
        ours += line + "\n";
    EXPECT_EQ(printed, ours);
}

// The text is run as Ruby source here, so a quote, backslash or # left bare in a name or a value
// would change the hash, break the syntax or run one of the exit calls.
TEST(TelemetryTextTest, ARecordOfQuotesBackslashesAndInterpolationsEvaluatesToTheSameHash)
{
    const std::string value = "a\"b\\c#{exit 3}#$0\xE9";
    std::vector<uint8_t> record(64, 0);
    // Copies the 18 bytes of the value without a terminator; the zeros after them end the text
    // inside its 40 byte field.
    std::memcpy(record.data(), value.data(), value.size());
    Put(record, 40, 7.5f);
    const std::string text = FormatTelemetryRecord(
        Variables({{TelemetryType::text, 0, 40, "Team \"#{exit 4}\""}, {TelemetryType::float32, 40, 1, "x\\"}}),
        record);
    const std::string printed = RunRuby("Encoding.default_internal = 'windows-1252'\n"
                                        "h = eval(File.binread(ARGV[0]).force_encoding('windows-1252'))\n"
                                        "h.each { |k, v| puts k.unpack1('H*'); puts v.is_a?(String) ? "
                                        "v.unpack1('H*') : v.to_s }\n",
                                        text);
    // A Ruby hash keeps the order of insertion, so the lines follow the order of the variables.
    // Names and texts are compared as hex, which leaves E9 out of any output conversion. The float
    // is written as 7.50 and evaluates to 7.5.
    EXPECT_EQ(printed, Hex("Team \"#{exit 4}\"") + "\n" + Hex(value) + "\n" + Hex("x\\") + "\n7.5\n");
}

// Each test gets a new fixture, and with it its own kit and shared connection, so the counts of
// users and shutdowns start afresh.
class RacingTest : public RacingBench {};

TEST_F(RacingTest, TheFirstRecordCarriesThePreviousTextAndTheNextTheRecord)
{
    m_sdk.SetLayout(8, {{TelemetryType::float32, 0, 1, "Speed"}, {TelemetryType::int32, 4, 1, "Gear"}});
    CValueInst* read = nullptr;
    CTestRacing* racing = MakeRacing(&read);
    CProbeInst* probe = Probe(racing, 2);
    Set(racing, read, true);
    std::vector<uint8_t> record(8, 0);
    Put(record, 0, 3.14159f);
    Put(record, 4, int32_t(4));
    m_sdk.Publish(record);
    // Fired also empties the probe, so each wait counts the events since the last call to it. The
    // first record brings two, the Boolean turning true and then the text; a later record brings
    // only the text.
    ASSERT_TRUE(DrainUntil([&] { return probe->triggers.size() == 2; }));
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 1}));
    EXPECT_TRUE(racing->R2L_GetBoolean(0, 0));
    EXPECT_EQ(racing->R2L_GetString(0, 1), CString()); // the text before the first record
    m_sdk.Publish(record);
    ASSERT_TRUE(DrainUntil([&] { return probe->triggers.size() == 1; }));
    EXPECT_EQ(Fired(probe), (std::vector<int>{1}));
    EXPECT_EQ(racing->R2L_GetString(0, 1), CString("{\r\n\"Speed\"=>3.14,\r\n\"Gear\"=>4\r\n}\r\n"));

    // A record of another size sizes the buffer again; its event repeats the last text.
    m_sdk.SetLayout(4, {{TelemetryType::int32, 0, 1, "Gear"}});
    m_sdk.Publish({9, 0, 0, 0});
    ASSERT_TRUE(DrainUntil([&] { return probe->triggers.size() == 1; }));
    EXPECT_EQ(racing->R2L_GetString(0, 1), CString("{\r\n\"Speed\"=>3.14,\r\n\"Gear\"=>4\r\n}\r\n"));
    m_sdk.Publish({9, 0, 0, 0});
    // The count is 2 because the event of the resizing record was not taken out with Fired; the
    // second is the one that carries Gear 9.
    ASSERT_TRUE(DrainUntil([&] { return probe->triggers.size() == 2; }));
    EXPECT_EQ(racing->R2L_GetString(0, 1), CString("{\r\n\"Gear\"=>9\r\n}\r\n"));

    // Drops those two events, so that the next check sees just what the stop fires.
    Fired(probe);
    Set(racing, read, false);
    // No drain stands between the false and this check: the stop fires output 0 within the trigger
    // itself, and the user count is already down when it returns.
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_FALSE(racing->R2L_GetBoolean(0, 0));
    EXPECT_EQ(m_shared.Users(), 0);
    EXPECT_EQ(m_sdk.ShutDowns(), 1);
    SyncEventQueue::Get().Drain(); // nothing the stopped reading posted arrives
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(RacingTest, AnEarlyFalseDoesNothingAndTheReadingGoesOn)
{
    m_sdk.SetLayout(4, {{TelemetryType::int32, 0, 1, "Gear"}});
    CValueInst* read = nullptr;
    CTestRacing* racing = MakeRacing(&read);
    CProbeInst* probe = Probe(racing, 2);
    Set(racing, read, true);
    // No record has arrived yet, so the reading has not begun to receive and this false must not
    // stop it.
    Set(racing, read, false);
    const int waits = m_sdk.Waits();
    // One further wait could be a call that was already on its way when the count was taken. A
    // second one shows that the worker came round its loop again after the false.
    ASSERT_TRUE(DrainUntil([&] { return m_sdk.Waits() > waits + 1; }));
    EXPECT_EQ(m_shared.Users(), 1);
    m_sdk.Publish({1, 0, 0, 0});
    ASSERT_TRUE(DrainUntil([&] { return racing->R2L_GetBoolean(0, 0); }));
    // The Boolean turned true although the input is false by now, and the early false left no
    // event of its own.
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 1}));
}

TEST_F(RacingTest, ASimulatorThatGoesAwayEndsTheReadingAndALaterTrueStartsAgain)
{
    CValueInst* read = nullptr;
    CProbeInst* probe = nullptr;
    CTestRacing* racing = Receiving(read, probe);
    m_sdk.SetConnected(false);
    // The worker notices the lost connection, but the Boolean changes only when its posted event
    // is drained, hence the wait.
    ASSERT_TRUE(DrainUntil([&] { return !racing->R2L_GetBoolean(0, 0); }));
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_EQ(m_shared.Users(), 0);
    EXPECT_EQ(m_sdk.ShutDowns(), 1);

    m_sdk.SetConnected(true);
    // The input value was true all along; it is the new trigger that starts another reading. The
    // user is counted before the trigger returns, so the next check needs no wait.
    Set(racing, read, true);
    EXPECT_EQ(m_shared.Users(), 1);
    m_sdk.Publish({2, 0, 0, 0});
    ASSERT_TRUE(DrainUntil([&] { return racing->R2L_GetBoolean(0, 0); }));
}

TEST_F(RacingTest, WithoutASimulatorTheReadingEndsWithoutReceiving)
{
    m_sdk.SetConnected(false);
    CValueInst* read = nullptr;
    CTestRacing* racing = MakeRacing(&read);
    CProbeInst* probe = Probe(racing, 2);
    Set(racing, read, true);
    ASSERT_TRUE(DrainUntil([&] { return m_sdk.ShutDowns() == 1; }));
    // DrainUntil drains before it tests, so an event posted in between may still be queued when
    // the shutdown is seen. Without this drain the check for no events could pass too early.
    SyncEventQueue::Get().Drain();
    EXPECT_TRUE(Fired(probe).empty());
    EXPECT_FALSE(racing->R2L_GetBoolean(0, 0));
    EXPECT_FALSE(racing->WantsValueOnLink(0));
}

TEST_F(RacingTest, TheProcessKitFindsNoSimulator)
{
    // The plain component, not the test class, so it reads through the process-wide connection
    // instead of the fixture's kit.
    auto* racing = MakeOwned<CInstRacing>(kRacingType);
    CValueInst* read = LinkBool(racing, 0, true);
    CProbeInst* probe = Probe(racing, 2);
    TriggerInput(racing, 0);
    ASSERT_TRUE(DrainUntil([&] { return ProcessTelemetry().Users() == 0; }));
    SyncEventQueue::Get().Drain();
    EXPECT_TRUE(Fired(probe).empty());
    EXPECT_EQ(racing->GetTypeName(), CString("iRacing"));
    read->boolValue = false;
}

TEST_F(RacingTest, LeavingTheEngineStopsAndJoinsTheWorker)
{
    CValueInst* read = nullptr;
    CProbeInst* probe = nullptr;
    CTestRacing* racing = Receiving(read, probe);
    // The checks follow without a drain: on return the false has been fired and the reading has
    // given up its use of the connection.
    racing->Unregister();
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_EQ(m_shared.Users(), 0);
}

} // namespace
