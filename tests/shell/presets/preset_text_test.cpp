// The plain-text preset table: the exact text written, a round trip, a table of accepted
// and refused tables (a refused one changes nothing), the text readers, and the three
// text components.
#include "base/StringUtils.h"
#include "shell/presets/PresetTextReader.h"
#include "tests/shell/presets/PresetTextBench.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace preset_test;

// The fixture pairs the writer and the reader from the bench. Only Read touches the member names,
// so after any read it holds what that read delivered and nothing from an earlier one.
class PresetText : public PresetTextBench {
protected:
    // The parameter hides the member names, so a write leaves the result of the last read alone.
    // It is a copy as well, so whatever WriteTextTable does to its list ends here.
    CString Write(std::vector<CString> names, bool currentOnly = false)
    {
        CString text;
        toText->WriteTextTable(text, names, currentOnly);
        return text;
    }
    // The list is emptied first, because the refused cases expect it to be empty afterwards and a
    // name left from an earlier read would fail them.
    bool Read(const char* table, bool currentOnly = false)
    {
        names.clear();
        return fromText->ReadTextTable(table, names, currentOnly);
    }
    std::vector<CString> names;
};

// Tabs separate the columns, so the tab inside the second program's name appears as a backslash
// and a t. A float array takes one line per element and one column per program: the first values
// of the three curves are 0.1, 0.3 and 0.5, and program A's curve is read downwards as 0.1, 0.2.
// The "(2)" announces how many such lines follow.
constexpr const char* kGolden =
    "Preset Table Format\r\nNumber of programs = 3\r\nNumber of parameters = 2\r\n\r\n"
    "Parameter\tType\tA\tB\\tC\tD\r\nCutoff\tFloat\t0.500000\t0.250000\t1.000000\r\n"
    "Curve\tFloat Array\t(2)\r\n1\t\t0.100000\t0.300000\t0.500000\r\n"
    "2\t\t0.200000\t0.400000\t0.600000\r\n";

TEST_F(PresetText, TheTableHasTheExactText)
{
    EXPECT_EQ(Write({"A", "B\tC", "D"}), kGolden);
    // A current-program table: one program, the name SaveChunk chooses, the live values.
    cutoff->AdoptValues({0.75f, cutoff->GetValues().stored});
    // Three names go in but only the first comes out. The Cutoff cell shows 0.75, the live value
    // set just above, and not the 0.5 stored for the first program.
    EXPECT_EQ(Write({"A", "B", "C"}, true),
              "Preset Table Format\r\nNumber of programs = 1\r\nNumber of parameters = 2\r\n\r\n"
              "Parameter\tType\tA\r\nCutoff\tFloat\t0.750000\r\n"
              "Curve\tFloat Array\t(2)\r\n1\t\t0.100000\r\n2\t\t0.200000\r\n");
    // Filler names for the programs the list lacks.
    const CString filled = Write({});
    // Find respects case, so it passes over "parameters" in the third line and stops at the column
    // header.
    EXPECT_TRUE(StartsWith(filled.Mid(filled.Find("Parameter")),
                           "Parameter\tType\tProgram 0\tProgram 1\tProgram 2\r\n"));
}

TEST_F(PresetText, WithoutPresetComponentsOnlyTheFirstLinesAreWrittenAndNothingReads)
{
    auto* lonely = bench.Make<CInstPresetToPlainText>(kToText);
    std::vector<CString> list;
    CString text;
    EXPECT_EQ(lonely->WriteTextTable(text, list, false), 0);
    // The text ends with the third line. The blank line and the column header that kGolden has
    // next are left out too.
    EXPECT_EQ(text, "Preset Table Format\r\nNumber of programs = 0\r\nNumber of parameters = 0\r\n");
    EXPECT_FALSE(lonely->ReadTextTable(kGolden, list, false));
    EXPECT_TRUE(list.empty());
}

TEST_F(PresetText, ARoundTripGivesBackEveryValueAsWrittenAndTheNames)
{
    // These strings hold the characters the table itself uses: the tab between fields, the
    // backslash of an escape and the line end of a row. Written unescaped, they would break the
    // row apart.
    AddLabel()->AdoptValues({"x", {"tab\there", "back\\slash", "line\r\nend"}});
    // The numbers are picked to lose digits, as values are written with six decimals: 0.1234567
    // goes out as 0.123457 and 1e-7 as 0.000000, which reads back as 0.
    cutoff->AdoptValues({0.5f, {0.1234567f, -2.5f, 1e-7f}});
    const CString table = Write({"A", "B\tC", "D"});
    // Everything is overwritten before the read, so a read that stored nothing could not pass on
    // values left from before.
    cutoff->AdoptValues({9.0f, {9.0f, 9.0f, 9.0f}});
    curve->AdoptValues({{9.0f, 9.0f}, {{9.0f, 9.0f}, {9.0f, 9.0f}, {9.0f, 9.0f}}});
    label->AdoptValues({"q", {"q", "q", "q"}});
    ASSERT_TRUE(Read(table));
    EXPECT_EQ(names, (std::vector<CString>{"A", "B\tC", "D"}));
    EXPECT_EQ(cutoff->GetValues().stored, (std::vector<float>{0.123457f, -2.5f, 0.0f}));
    EXPECT_EQ(curve->GetValues().stored,
              (std::vector<std::vector<float>>{{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}));
    EXPECT_EQ(label->GetValues().stored,
              (std::vector<CString>{"tab\there", "back\\slash", "line\r\nend"}));
    // The live values move only with a program selection.
    EXPECT_EQ(cutoff->GetValues().live, 9.0f);
    EXPECT_EQ(label->GetValues().live, "q");
}

TEST_F(PresetText, AcceptedAndRefusedTablesAndWhatTheyStore)
{
    AddLabel();
    // The head announces two parameters, yet accepted cases below carry one, two or three rows:
    // the count is not held against the rows.
    const char* head = "Preset Table Format\r\nNumber of programs = 3\r\nNumber of parameters = 2\r\n"
                       "\r\nParameter\tType\tA\tB\tC\r\n";
    const auto with = [&](const char* rows) { return CString(head) + rows; };
    struct Case {
        const char* what;
        CString table;
        bool accepted;
        std::vector<float> cutoff; // expected when accepted (empty: unchanged)
        std::vector<CString> label;
    };
    // A known type under an unknown name is passed over, together with its element lines, while an
    // unknown type refuses the table even when no component has that name. "Float " with its blank
    // counts as neither and only loses its row. Missing or blank floats become the default: "1",
    // blank, nothing gives 1, 0, 0. An array may announce fewer lines than the component has
    // elements, as "(1)" does, but not more. With ordering in the title, the 7 in the extra column
    // is dropped. 1e39 is refused because a float ends near 3.4e38.
    const std::vector<Case> cases = {
        {"lower case header words",
         "preset table format\r\nnumber of programs = 3\r\nnumber of parameters = 1\r\nparameter\ttype\ta\r\n"
         "Cutoff\tFloat\t1\t2\t3\r\n",
         true, {1, 2, 3}, {}},
        {"upper case header words",
         "PRESET TABLE FORMAT\r\nNUMBER OF PROGRAMS = 3\r\nNUMBER OF PARAMETERS = 1\r\nPARAMETER\tTYPE\r\n"
         "Cutoff\tFloat\t1\t2\t3\r\n",
         true, {1, 2, 3}, {}},
        {"a colon for the equals sign",
         "Preset Table Format\r\nNumber of programs : 3\r\nNumber of parameters = 1\r\nParameter\tType\r\n"
         "Cutoff\tFloat\t1\t2\t3\r\n",
         false, {}, {}},
        {"no programs",
         "Preset Table Format\r\nNumber of programs = 0\r\nNumber of parameters = 1\r\nParameter\tType\r\n",
         false, {}, {}},
        {"the order column",
         "Preset Table Format with Ordering\r\nNumber of programs = 3\r\nNumber of parameters = 1\r\n"
         "Parameter\tType\tOrder\tA\tB\tC\r\nCutoff\tFloat\t7\t1\t2\t3\r\n",
         true, {1, 2, 3}, {}},
        {"a float row typed with a trailing blank is skipped",
         with("Cutoff\tFloat \t1\t2\t3\r\nLabel\tString\tp\tq\tr\r\n"), true, {0.5f, 0.25f, 1},
         {"p", "q", "r"}},
        {"unknown rows, also a float array with its lines",
         with("Other\tFloat Array\t(2)\r\n1\t\t5\t5\t5\r\n2\t\t5\t5\t5\r\nGone\tString\ta\r\n"
              "Cutoff\tFloat\t4\t5\t6\r\n"),
         true, {4, 5, 6}, {}},
        {"an unknown type", with("Other\tInteger\t1\r\n"), false, {}, {}},
        {"blanks take the default", with("Cutoff\tFloat\t1\t  \r\n"), true, {1, 0, 0}, {}},
        {"an empty string field is skipped",
         with("Label\tString\tA\t\tC\r\n"), true, {0.5f, 0.25f, 1}, {"A", "C", ""}},
        {"a float array announcing more lines than elements",
         with("Curve\tFloat Array\t(3)\r\n1\t\t1\t1\t1\r\n2\t\t2\t2\t2\r\n3\t\t3\t3\t3\r\n"),
         false, {}, {}},
        {"a float array with its mark in the type field",
         with("Curve\tFloat Array (1)\r\n1\t\t7\t8\t9\r\nCutoff\tFloat\t3\r\n"), true, {3, 0, 0},
         {}},
        {"a bad row after a good one changes nothing",
         with("Cutoff\tFloat\t4\t5\t6\r\nLabel\tWhat\tp\r\n"), false, {}, {}},
        {"a float beyond the range of floats", with("Cutoff\tFloat\t1e39\r\n"), false, {}, {}},
        {"no header", "Cutoff\tFloat\t1\r\n", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same values, so an accepted table that skips the Cutoff row
        // can be checked against 0.5, 0.25, 1.
        cutoff->AdoptValues({0.5f, {0.5f, 0.25f, 1.0f}});
        label->AdoptValues({"x", {"x", "y", "z"}});
        const PresetSnapshot before = Snapshot();
        ASSERT_EQ(Read(c.table), c.accepted);
        // A refusal must leave the whole snapshot equal. In the case with a good row before the
        // bad one, 4, 5, 6 would show here if rows were stored as they are read.
        if (!c.accepted) {
            EXPECT_TRUE(Snapshot() == before);
            EXPECT_TRUE(names.empty());
            continue;
        }
        // An empty expectation is not compared, so such a case says nothing about that component.
        if (!c.cutoff.empty()) {
            EXPECT_EQ(cutoff->GetValues().stored, c.cutoff);
        }
        if (!c.label.empty()) {
            EXPECT_EQ(label->GetValues().stored, c.label);
        }
    }
}

TEST_F(PresetText, TheStringRowWithAnEmptyFieldGivesTheNextValueThenTheDefault)
{
    AddLabel();
    // With a visible default, the third program shows that it was filled in and did not receive
    // the empty field. The fields A, empty, C land as A, C, dflt.
    Name(label, 3, "dflt");
    ASSERT_TRUE(Read("Preset Table Format\r\nNumber of programs = 3\r\nNumber of parameters = 1\r\n"
                     "Parameter\tType\r\nLabel\tString\tA\t\tC\r\n"));
    EXPECT_EQ(label->GetValues().stored, (std::vector<CString>{"A", "C", "dflt"}));
}

TEST_F(PresetText, ACurrentProgramTableReadsIntoTheCurrentProgramOnly)
{
    // Programs count from 0, so this selects the second one, and only the middle stored value
    // changes below.
    cutoff->L2R_SetCurrentProg(1, 0, 1);
    ASSERT_TRUE(Read("Preset Table Format\r\nNumber of programs = 1\r\nNumber of parameters = 1\r\n"
                     "Parameter\tType\tOne\r\nCutoff\tFloat\t0.125\r\n",
                     true));
    EXPECT_EQ(cutoff->GetValues().stored, (std::vector<float>{0.5f, 0.125f, 1.0f}));
    EXPECT_EQ(names, (std::vector<CString>{"One"}));
}

TEST(PresetTextReader, NumbersFieldsAndLines)
{
    struct Case {
        const char* text;
        float number;
        const char* rest;
    };
    // The reader takes the whole run of number characters and then uses what makes sense of it:
    // "1e" gives 1, "7.25.3" gives 7.25 and "--3" gives 0, each with nothing left over. Only when
    // no number stands before the line end does the default come back, as for "\r\n4", and the
    // field read after it does not cross that line end either.
    const Case floats[] = {
        {" \t1.5e2x", 150.0f, "x"}, {"+2.5", 2.5f, "end"}, {"1e", 1.0f, "end"},
        {"--3", 0.0f, "end"},       {"\r\n4", -1.0f, "end"}, {"7.25.3", 7.25f, "end"},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(c.text);
        PresetTextReader reader(c.text);
        EXPECT_EQ(reader.ReadTextFloat(-1.0f), c.number);
        EXPECT_EQ(reader.ReadTextField("end"), c.rest);
    }
    PresetTextReader ints("  +12 -7 99999999999 x");
    EXPECT_EQ(ints.ReadTextInt(5), 12);
    EXPECT_EQ(ints.ReadTextInt(5), -7);
    // A number too large for an int stops at the largest int and is still consumed, so the next
    // read meets the x and returns its default.
    EXPECT_EQ(ints.ReadTextInt(5), 2147483647);
    EXPECT_EQ(ints.ReadTextInt(5), 5);
    PresetTextReader fields(" a\\tb\tc\\\\\t\r\nnext");
    EXPECT_EQ(fields.ReadTextField("d"), "a\tb");
    EXPECT_EQ(fields.ReadTextField("d"), "c\\");
    // The line has no field left, so the default is returned as given: its backslash and t are not
    // turned into a tab.
    EXPECT_EQ(fields.ReadTextField("d\\t"), "d\\t");
    fields.ReadTextLine();
    fields.SkipWhiteSpace();
    EXPECT_EQ(fields.ReadTextField("d"), "next");
}

TEST_F(PresetText, NumbersIgnoreTheLocaleTheHostSet)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the storage behind the
    // pointer.
    const std::string keep = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const CString table = Write({"A", "B", "C"});
    cutoff->AdoptValues({0.0f, {0.0f, 0.0f, 0.0f}});
    // The result is kept and asserted only after the locale is restored, since a failing ASSERT
    // leaves the test at once and later tests would run with a decimal comma.
    const bool read = Read(table);
    std::setlocale(LC_NUMERIC, keep.c_str());
    EXPECT_NE(table.Find("0.250000"), -1);
    ASSERT_TRUE(read);
    EXPECT_EQ(cutoff->GetValues().stored, (std::vector<float>{0.5f, 0.25f, 1.0f}));
}

TEST_F(PresetText, TheComponentsWriteReadAndListThroughTheirConnectors)
{
    CValueInst* namesIn = Input(toText, 0, kText);
    // Commas and line ends both separate names, and the blank after the comma is trimmed.
    namesIn->stringValue = "A, B\r\nC";
    Trigger(toText, 2);
    const CString table = toText->R2L_GetString(0, 1);
    EXPECT_TRUE(StartsWith(table.Mid(table.Find("Parameter")), "Parameter\tType\tA\tB\tC\r\n"));

    cutoff->AdoptValues({0.0f, {0.0f, 0.0f, 0.0f}});
    // The third program is made current while all values are 0, so a live value of 1 after the
    // read can only come from the table.
    cutoff->L2R_SetCurrentProg(2, 0, 1);
    CValueInst* tableIn = Input(fromText, 0, kText);
    tableIn->stringValue = table;
    Trigger(fromText, 3);
    EXPECT_EQ(succeeded[0]->triggers, 1);
    EXPECT_EQ(fromText->R2L_GetString(0, 1), "A\r\nB\r\nC");
    // The re-selection after the read: the live value follows the current program.
    EXPECT_EQ(cutoff->GetValues().stored, (std::vector<float>{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(cutoff->GetValues().live, 1.0f);

    // The program count is not a number, so the table is refused. The names output, filled by the
    // read before, is emptied while the stored values stay.
    tableIn->stringValue = "Preset Table Format\r\nNumber of programs = x";
    const PresetSnapshot before = Snapshot();
    Trigger(fromText, 3);
    EXPECT_EQ(refused[0]->triggers, 1);
    EXPECT_EQ(fromText->R2L_GetString(0, 1), "");
    EXPECT_TRUE(Snapshot() == before);

    CValueInst* hostOrder = Input(showOrder, 0, kFlag);
    Trigger(showOrder, 1);
    EXPECT_EQ(showOrder->R2L_GetString(0, 1), "Cutoff\r\nCurve");
    hostOrder->boolValue = true;
    Input(curve, 7, kFlag)->boolValue = true; // automatable: first in host order
    Input(cutoff, 5, kFlag)->boolValue = false;
    Trigger(showOrder, 1);
    EXPECT_EQ(showOrder->R2L_GetString(0, 1), "Curve\r\nCutoff");
    EXPECT_EQ(showOrder->R2L_GetString(0, 0), "");
}

} // namespace
