// A declaration's lanes take their own values wherever values repeat: a lane written as
// the one before it shares that lane's value, and the next one that differs is converted
// anew.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/CVarScalar.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A missing name or a variable of another class gives four zeros. Each case below has a nonzero
// lane, so that can't pass for a right answer.
template <class Var, class T> std::array<T, 4> Lanes(const CCodeImage& image, const char* name)
{
    const auto* var = dynamic_cast<const Var*>(image.FindVariable(name));
    if (!var)
        return {};
    return {T(var->GetLane(0)), T(var->GetLane(1)), T(var->GetLane(2)), T(var->GetLane(3))};
}

TEST(AsmDeclarationLanes, RepeatedLanesKeepTheirNeighboursApart)
{
    // In {0,0,5,0} the last lane equals the first two but not its neighbour 5, so it must not take
    // over the 5. In {7,7,7,-7} only the sign tells the last lane apart.
    const struct {
        const char* lanes;
        std::array<double, 4> values;
    } cases[] = {
        {"{1,1,2,2}", {1, 1, 2, 2}},
        {"{0,0,5,0}", {0, 0, 5, 0}},
        {"{3,4,4,3}", {3, 4, 4, 3}},
        {"{7,7,7,-7}", {7, 7, 7, -7}},
        {"{-1,1,-1,1}", {-1, 1, -1, 1}},
        {"{2,2,2,2}", {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        const CString text = CString("float f = ") + c.lanes + "; double d = " + c.lanes + "; int i = " +
                             c.lanes + "; bool b = " + c.lanes + ";";
        const auto image = AssembleCode(text, 2);
        // Stops the whole test, later cases included, since a failed image has no lanes worth
        // comparing.
        ASSERT_FALSE(image->IsFailed()) << c.lanes;
        std::array<float, 4> floats{};
        std::array<int32_t, 4> ints{};
        std::array<int32_t, 4> bools{};
        for (size_t lane = 0; lane < 4; ++lane) {
            floats[lane] = float(c.values[lane]);
            ints[lane] = int32_t(c.values[lane]);
            // A true lane is -1, all bits set, whatever nonzero value was written: {0,0,5,0}
            // becomes {0,0,-1,0}.
            bools[lane] = c.values[lane] != 0 ? -1 : 0;
        }
        // The extra brackets keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((Lanes<CVarFloat, float>(*image, "f")), floats) << c.lanes;
        EXPECT_EQ((Lanes<CVarDouble, double>(*image, "d")), c.values) << c.lanes;
        EXPECT_EQ((Lanes<CVarInt, int32_t>(*image, "i")), ints) << c.lanes;
        // The bool is read through CVarInt, so its lanes are compared as whole integers.
        EXPECT_EQ((Lanes<CVarInt, int32_t>(*image, "b")), bools) << c.lanes;
    }
}

} // namespace
