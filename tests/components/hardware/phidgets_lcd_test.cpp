// The text LCD against the fake library: texts laid out over the rows of each screen
// size, single characters at a position, the settings it clamps and the size texts it
// takes, and what an attach sends first.
#include "tests/components/hardware/PhidgetBench.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;

class PhidgetsLcdTest : public PhidgetBench {
protected:
    // An attached display of the size, the log emptied.
    CInstPhidgets8_8_8LCD* Display(const char* size)
    {
        auto* lcd = Make<CInstPhidgets8_8_8LCD>(kLcdType);
        if (size)
            LinkString(lcd, 9, size);
        Attached(lcd, 0, "TextLCD");
        fake_phidget::Reset();
        return lcd;
    }
};

std::string Row(int row, const std::string& text)
{
    return "CPhidgetTextLCD_setDisplayString(" + std::to_string(row) + ", \"" + text + "\")";
}

const char* const kForty = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

TEST_F(PhidgetsLcdTest, TextsAreLaidOutOverTheRowsOrWrittenAtAPosition)
{
    struct Case {
        const char* size; // null: the default, 2 rows of 20
        std::optional<int> position;
        const char* text;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {nullptr, {}, "one\r\ntwo", {Row(0, "one"), Row(1, "two")}},
        {nullptr, {}, "abcdefghijklmnopqrstuvwxyz0123", {Row(0, "abcdefghijklmnopqrst"), Row(1, "uvwxyz0123")}},
        {nullptr, {}, "\nb\nc", {Row(0, ""), Row(1, "b\nc")}},
        {"1x16", {}, "a\r\nb", {Row(0, "a\nb")}},
        {"4x20", {}, "a\nb\nc\nd\ne", {Row(0, "a"), Row(1, "b"), Row(2, "c"), Row(3, "d\ne")}},
        {"4x20", {}, "\nb", {Row(0, ""), Row(1, "b"), Row(2, ""), Row(3, "")}},
        {"4x16", {}, kForty,
         {Row(0, std::string(16, 'x')), Row(1, std::string(16, 'x')), Row(2, std::string(8, 'x')), Row(3, "")}},
        {"4x20", {}, "", {Row(0, ""), Row(1, "")}},
        {nullptr, 0, "xyz", {"CPhidgetTextLCD_setDisplayCharacter(0, 0, 120)"}},
        {nullptr, 25, "xyz", {"CPhidgetTextLCD_setDisplayCharacter(1, 5, 120)"}},
        {nullptr, 40, "xyz", {}},
        {nullptr, -3, "xyz", {}},
        {nullptr, -1, "xyz", {Row(0, "xyz"), Row(1, "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size ? c.size : "2x20") + " " + c.text);
        CInstPhidgets8_8_8LCD* lcd = Display(c.size);
        if (c.position)
            LinkInt(lcd, 3, *c.position);
        LinkString(lcd, 2, c.text);
        TriggerInput(lcd, 2);
        EXPECT_EQ(Calls("CPhidgetTextLCD_"), c.calls);
    }
}

TEST_F(PhidgetsLcdTest, SettingsAreClampedAndOnlyTableSizesAreTaken)
{
    struct Case {
        int input;
        int value;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {6, 0, {"CPhidgetTextLCD_setContrast(255)"}},
        {6, 255, {"CPhidgetTextLCD_setContrast(0)"}},
        {6, 300, {"CPhidgetTextLCD_setContrast(0)"}},
        {6, -10, {"CPhidgetTextLCD_setContrast(255)"}},
        {7, 300, {"CPhidgetTextLCD_setBrightness(255)"}},
        {7, -1, {"CPhidgetTextLCD_setBrightness(0)"}},
        {4, 1, {"CPhidgetTextLCD_setCursorOn(1)", "CPhidgetTextLCD_setCursorBlink(0)"}},
        {4, 2, {"CPhidgetTextLCD_setCursorOn(1)", "CPhidgetTextLCD_setCursorBlink(1)"}},
        {4, 0, {"CPhidgetTextLCD_setCursorOn(0)", "CPhidgetTextLCD_setCursorBlink(0)"}},
        {4, -1, {"CPhidgetTextLCD_setCursorOn(0)", "CPhidgetTextLCD_setCursorBlink(0)"}},
        {8, 1, {"CPhidgetTextLCD_setScreen(1)"}},
    };
    CInstPhidgets8_8_8LCD* lcd = Display(nullptr);
    std::map<int, CValueInst*> values;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.input) + " " + std::to_string(c.value));
        if (!values.count(c.input))
            values[c.input] = LinkInt(lcd, c.input, 0);
        values[c.input]->intValue = c.value;
        fake_phidget::Reset();
        TriggerInput(lcd, c.input);
        EXPECT_EQ(Calls("CPhidgetTextLCD_"), c.calls);
    }

    struct SizeCase {
        const char* text;
        int code; // 0: not a size
    };
    for (const SizeCase& c : {SizeCase{"4x20", 8}, SizeCase{" 2X20 ", 7}, SizeCase{"2x20abc", 7},
                              SizeCase{"3x20", 0}, SizeCase{"4 x 20", 0}, SizeCase{"x", 0}, SizeCase{"", 0}}) {
        SCOPED_TRACE(c.text);
        auto* sized = Make<CInstPhidgets8_8_8LCD>(kLcdType);
        CValueInst* size = LinkString(sized, 9, "1x8");
        Attached(sized, 0, "TextLCD");
        fake_phidget::Reset();
        size->stringValue = c.text;
        TriggerInput(sized, 9);
        if (c.code) {
            EXPECT_THAT(Calls("CPhidgetTextLCD_"), ElementsAre("CPhidgetTextLCD_setScreenSize(" + std::to_string(c.code) + ")"));
            EXPECT_EQ(sized->SizeCode(), c.code);
        } else {
            EXPECT_TRUE(Calls("CPhidgetTextLCD_").empty());
            EXPECT_EQ(sized->SizeCode(), 2);
        }
    }
}

TEST_F(PhidgetsLcdTest, AnAttachSetsTheScreenAndItsSizeBeforeTheText)
{
    auto* lcd = Make<CInstPhidgets8_8_8LCD>(kLcdType);
    LinkString(lcd, 2, "hi");
    LinkInt(lcd, 8, 1);
    LinkString(lcd, 9, "1x16");
    EXPECT_TRUE(Calls("CPhidgetTextLCD_").empty()); // nothing before an attach
    Attached(lcd, 12345, "TextLCD");
    EXPECT_TRUE(lcd->R2L_GetBoolean(0, 0)); // any model
    EXPECT_THAT(Calls("CPhidgetTextLCD_set"),
                ElementsAre("CPhidgetTextLCD_setScreen(1)", "CPhidgetTextLCD_setScreenSize(4)", Row(0, "hi"),
                            "CPhidgetTextLCD_setScreen(1)", "CPhidgetTextLCD_setScreenSize(4)"));
}

} // namespace
