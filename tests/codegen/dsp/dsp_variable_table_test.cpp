// The variable table's look-ups: the first record of a name answers, however many
// records come after it; a made constant or temporary is made once for its key and kind
// among many; a cleared table knows none of the names it held.
#include "codegen/dsp/CDspVariableTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

DspVariable Record(const std::string& name, int type, int size)
{
    DspVariable record;
    record.name = name;
    record.type = type;
    record.size = size;
    return record;
}

TEST(DspVariableTable, FirstRecordOfANameAnswersAcrossManyRecords)
{
    CDspVariableTable vars;
    // Enough names to outgrow the table's first slots several times; every name is
    // declared again later with another type and size, which must not answer.
    const int count = 700;
    for (int i = 0; i < count; ++i)
        vars.Append(Record("v" + std::to_string(i), i % 2 ? dtInt : dtDouble, i + 1));
    for (int i = 0; i < count; ++i)
        vars.Append(Record("v" + std::to_string(i), dtBool, 0));
    const std::string made = vars.GetNamedTemporary("tmp", dtFloat);
    for (int i = 0; i < count; i += 7) {
        const std::string name = "v" + std::to_string(i);
        EXPECT_EQ(vars.GetVariableType(name), i % 2 ? dtInt : dtDouble) << name;
        EXPECT_EQ(vars.GetVariableSize(name), i + 1) << name;
        EXPECT_TRUE(vars.HasName(name)) << name;
    }
    EXPECT_TRUE(vars.HasName(made));
    // Names that differ from a held one only in length or a last character.
    for (const char* absent : {"v", "v7000", "v1x", "w1", ""}) {
        EXPECT_FALSE(vars.HasName(absent)) << absent;
        EXPECT_EQ(vars.GetVariableType(absent), dtFloat) << absent;
        EXPECT_EQ(vars.GetVariableSize(absent), 0) << absent;
    }
    EXPECT_EQ(vars.UniqueName("v3"), "v3_1");

    vars.Clear();
    EXPECT_FALSE(vars.HasName("v3"));
    EXPECT_FALSE(vars.HasName(made));
    vars.Append(Record("v3", dtBool, 2));
    EXPECT_EQ(vars.GetVariableType("v3"), dtBool);
    EXPECT_EQ(vars.GetVariableSize("v3"), 2);
}

TEST(DspVariableTable, MadeRecordsAreFoundAgainAmongMany)
{
    CDspVariableTable vars;
    vars.Append(Record("_F_1", dtFloat, 0)); // takes the name the first constant wants
    std::vector<std::string> constants, values, temporaries;
    const int count = 600;
    for (int i = 0; i < count; ++i) {
        constants.push_back(vars.GetConstantVariable(std::to_string(i + 1), dtFloat));
        values.push_back(vars.GetConstantOfValue(0.5 + i, dtDouble));
        temporaries.push_back(vars.GetNamedTemporary("t" + std::to_string(i), i % 2 ? dtInt : dtFloat));
    }
    EXPECT_EQ(constants[0], "_F_1_1");
    const size_t records = vars.Records().size();
    for (int i = 0; i < count; i += 5) {
        EXPECT_EQ(vars.GetConstantVariable(std::to_string(i + 1), dtFloat), constants[size_t(i)]);
        EXPECT_EQ(vars.GetConstantOfValue(0.5 + i, dtDouble), values[size_t(i)]);
        EXPECT_EQ(vars.GetNamedTemporary("t" + std::to_string(i), i % 2 ? dtInt : dtFloat),
                  temporaries[size_t(i)]);
    }
    EXPECT_EQ(vars.Records().size(), records); // nothing made twice
    // The same key of another type or kind is a record of its own.
    EXPECT_NE(vars.GetConstantVariable("1", dtInt), constants[0]);
    EXPECT_NE(vars.GetNamedTemporary("t0", dtInt), temporaries[0]);
    EXPECT_NE(vars.GetConstantOfValue(0.5, dtFloat), values[0]);
    EXPECT_EQ(vars.Records().size(), records + 3);

    vars.Clear();
    EXPECT_EQ(vars.GetConstantVariable("1", dtFloat), "_F_1");
}

} // namespace
