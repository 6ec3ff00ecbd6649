// The variable table's name look-ups: the first record of a name answers, however many
// records come after it, and a cleared table knows none of the names it held.
#include "codegen/dsp/CDspVariableTable.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
