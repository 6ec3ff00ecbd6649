// The classes and conversions of our Ruby API, evaluated on the interpreter: Midi, Frame,
// RubyEditConnector and the conversion helpers.
#include "base/COptions.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyValueTable.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/classes/RubyKernelFunctions.h"
#include "ruby/classes/RubyMidiClass.h"
#include "ruby/classes/RubyPenClass.h"
#include "ruby/classes/RubyRegistryClass.h"
#include "ruby/classes/RubyStringFormatClass.h"
#include "base/CRegistryKey.h"
#include "tests/shell/ShellTestSupport.h"
#include "ruby/host/RubyProtect.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Checks the Ruby API by evaluating short scripts on the embedded interpreter and comparing the
// text of what they answer, or the name of the exception class they raise, with an expected text.
// Where a C++ function reads a Ruby value, the test posts a job that calls it on the interpreter
// thread, writes into locals captured by reference and compares them once PostJob has returned.
// The fixture starts the drawing layer and then the Ruby host before each test. Four tests replace
// one of our classes with a plain class of the same name; they do so after their other
// evaluations, because from then on the name no longer reaches ours.
class RubyApiClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::StartGdiplusForProcess(); // the drawing classes' objects are the drawing layer's
        GetRubyHost().Start();
    }
    // Each case pairs a script with its text. A nil result is expected as an empty text, so ""
    // here does not mean that the script answered an empty String.
    void ExpectAll(std::initializer_list<EvalCase> cases) { ExpectEvaluated(cases); }
    ScopedEngineSettings m_settings;
};

} // namespace

TEST_F(RubyApiClassesTest, MidiMessagesFromEveryForm)
{
    // to_array gives status, channel counted from 1, and the two data bytes; a missing velocity is
    // 127 for note on and 0 for note off. The saved text splits the status byte: 0xF8 is written
    // as 240 and 9, its high half and its low half 8 plus 1. SysEx digits gain F0 and F7 where
    // they lack them, so '7E7F' has 4 bytes, and setting data1 drops them. Data bytes keep their
    // low 8 bits: 300 becomes 300 - 256 = 44.
    ExpectAll({
        {"Midi.new('noteon', 60).to_array.inspect", "[144, 1, 60, 127]"},
        {"Midi.new('NoteOff', 60).to_array.inspect", "[128, 1, 60, 0]"},
        {"Midi.new('unknown', 1).status", "0"},
        {"m = Midi.new(0xF8); [m.status, m.channel, m._dump(0)].inspect", "[248, 0, \"240:9:0:0:\"]"},
        {"Midi.new(176, 16, 7, 100).channel", "16"},
        {"m = Midi.new('7E7F'); [m.sysex, m.bytes].inspect", "[\"F07E7FF7\", 4]"},
        {"Midi.new('F0').sysex", "F0F7"},
        {"m = Midi.new('7E7F'); m.data1 = 5; [m.bytes, m.data1].inspect", "[0, 5]"},
        {"m = Midi.new('7E7F'); m.to_array.inspect", "[\"F07E7FF7\", 4]"},
        {"m = Marshal.load(Marshal.dump(Midi.new(0x90, 61, 99))); m.to_array.inspect", "[144, 1, 61, 99]"},
        {"m = Marshal.load(Marshal.dump(Midi.new('7E7F'))); m.sysex", "F07E7FF7"},
        {"m = Midi.new('cc', 1); m.status = 0xF0; m.status", "176"},
        {"m = Midi.new('cc', 1); m.data2 = 300; m.data2", "44"},
        {"Midi.new(1.5, 2)", "TypeError"},
        {"Midi.new(0x90, 60.7).data1", "60"},
        {"Midi.new([], 2)", "TypeError"},
        {"Midi.new(0x90, 'x')", "TypeError"},
        {"Midi.new(0x90, 60).dup.data1", "60"},
    });
}

TEST_F(RubyApiClassesTest, FramesOfSamples)
{
    // Four samples of one sine period fall on its quarter turns, and rounding hides the float
    // error. Indexes do not wrap as an Array's do: -1 answers nil. The saved text is the count
    // followed by the samples, and a sample missing from it reads as 0, as in '2:0.5'. A count
    // that is too large raises before any use: RangeError from new and resize, ArgumentError from
    // a saved text.
    ExpectAll({
        {"f = Frame.new(4).fill_sine; f.to_array.map { |x| x.round(5) }.inspect", "[0.0, 1.0, -0.0, -1.0]"},
        {"Frame.new([1, 'a', 2.5]).to_array.inspect", "[1.0, 0.0, 2.5]"},
        {"f = Frame.new([1, 2]); f.dup.to_array.inspect", "[1.0, 2.0]"},
        {"f = Frame.new([1, 2]); [f[-1], f[2], f[1]].inspect", "[nil, nil, 2.0]"},
        {"f = Frame.new([1, 2]); f.resize(3).to_array.inspect", "[1.0, 2.0, 0.0]"},
        {"Frame.new([1, 2]).resize(0).size", "0"},
        {"Frame.new([0.5, -1])._dump(0)", "2:0.500000:-1.000000"},
        {"Marshal.load(Marshal.dump(Frame.new([0.5, -1]))).to_array.inspect", "[0.5, -1.0]"},
        {"Frame._load('2:0.5').to_array.inspect", "[0.5, 0.0]"},
        {"Frame.new('x').size", "0"},
        {"Frame.new(10**12)", "RangeError"},
        {"Frame.new(2**40)", "RangeError"},
        {"Frame._load('999999999999:1')", "ArgumentError"},
        {"Frame._load('100000:1')", "ArgumentError"},
        {"Frame.new(3).resize(10**12)", "RangeError"},
    });
}

TEST_F(RubyApiClassesTest, ConnectorsEqualTheirIndexAndLabel)
{
    // Equality has to hold from both sides: 'gain' == c starts in String, and so does the case
    // expression, which asks 'gain' === c. Order goes by index alone, so the connector with index
    // 1 and name b sorts before the one with index 3 and name a. Comparing with a text by <=>
    // answers nil, and plain Strings must still compare as before.
    ExpectAll({
        {"c = RubyEditConnector.new(2, 'gain'); [c == 2, c == 'gain', 'gain' == c, c + 1].inspect",
         "[true, true, true, 3]"},
        {"c = RubyEditConnector.new(2, 'gain'); case c; when 'gain' then 'label'; else 'none'; end", "label"},
        {"[RubyEditConnector.new(3, 'a'), RubyEditConnector.new(1, 'b')].sort.map(&:name).join", "ba"},
        {"RubyEditConnector.new(2, 'g') <=> 'x'", ""},
        {"RubyEditConnector.new(2, 'g') > 1", "true"},
        {"'abc' == 'abc'", "true"},
        {"RubyEditConnector.new(2, 'g') + 'x'", "NoMethodError"},
    });
}

namespace {
// Runs one conversion on the interpreter thread and answers its text.
std::string Converted(const char* code, const std::function<std::string(VALUE)>& convert)
{
    std::string text;
    // The job writes to a local of this function by reference, so it must have finished before
    // PostJob returns and the text is read.
    GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        int state = 0;
        VALUE value = RubyEvalString(code, &state);
        // A non-zero state means that the script itself raised and left no value to convert. The
        // word "raised" keeps that apart from the neutral result of a conversion, such as an empty
        // text or 0.
        text = state ? "raised" : convert(value);
    }));
    return text;
}
std::string PointText(VALUE value)
{
    // The factor 2 shows that coordinates are scaled: [2, nil] gives 4 and 0. "false" stands for a
    // value that is refused as a point.
    RubyPoint point;
    if (!RubyToPoint(value, 2.0f, point))
        return "false";
    return std::to_string(point.x) + "," + std::to_string(point.y);
}
} // namespace

TEST_F(RubyApiClassesTest, TheConversionHelpersGiveNeutralResultsForWrongKinds)
{
    struct Case {
        const char* code;
        std::function<std::string(VALUE)> convert;
        const char* expected;
    };
    const auto toInt = [](VALUE v) { return std::to_string(RubyToInt(v)); };
    // Numbers lose their fraction towards zero, and a String is 0 for RubyToInt, while the list
    // conversion reads the leading digits of '12x' as 12. Point coordinates are limited to
    // 100000000 either way, and not-a-number ends at the lower limit. The class check wants the
    // exact class, so an object of a subclass of Object is refused. A point list leaves out what
    // is not a full pair: of [1, 2], 5 and [3] one point remains.
    const Case cases[] = {
        {"3.9", toInt, "3"},
        {"-3.9", toInt, "-3"},
        {"'7'", toInt, "0"},
        {"2**40", toInt, "0"},
        {"1e300", toInt, "0"},
        {"7", RubyToText, "7"},
        {"nil", RubyToText, ""},
        {"o = Object.new; def o.to_s; raise 'no'; end; o", RubyToText, ""},
        {"[1e9, -1e9]", PointText, "100000000.000000,-100000000.000000"},
        {"[1]", PointText, "false"},
        {"[2, nil]", PointText, "4.000000,0.000000"},
        {"[0.0/0, 1]", PointText, "-100000000.000000,2.000000"},
        {"class MyPen < Object; end; MyPen.new", [](VALUE v) { return std::to_string(RubyIsClass(v, "Object")); },
         "0"},
        {"Object.new", [](VALUE v) { return std::to_string(RubyIsClass(v, "Object")); }, "1"},
        {"[1.9, '12x', true, :s]",
         [](VALUE v) {
             std::vector<int> list;
             RubyArrayToIntList(v, list);
             std::string text;
             for (int i : list)
                 text += std::to_string(i) + " ";
             return text;
         },
         "1 12 1 0 "},
        {"[[1, 2], 5, [3]]", [](VALUE v) { return std::to_string(RubyToPointList(v, 1.0f).size()); }, "1"},
        {"raise 'x'", RubyToText, "raised"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Converted(c.code, c.convert), c.expected) << c.code;
}

// Integers read modulo 2^32 whether Ruby holds them as Fixnums or Bignums, which differ
// by bitness: the same value reads the same in either product.
TEST_F(RubyApiClassesTest, IntegersReadModulo2To32WhateverTheirRubyForm)
{
    struct Case {
        const char* code;
        int expected;
    };
    // The values sit on both sides of the limits where a 32-bit Ruby changes from Fixnum to
    // Bignum, 2**30 - 1 and -2**30, and of the 32 and 64 bit widths. Only the low 32 bits count,
    // read as a signed number: 2**95 is a multiple of 2**32 and vanishes, so 2**95 + 2**31 gives
    // INT_MIN.
    const Case cases[] = {
        {"2**30", 1 << 30},
        {"2**30 - 1", (1 << 30) - 1},
        {"0xFF204080", int(0xFF204080u)},
        {"-2**31", INT_MIN},
        {"-2**30 - 1", -(1 << 30) - 1},
        {"2**32 + 5", 5},
        {"2**64 + 7", 7},
        {"-(2**64) - 1", -1},
        {"2**95 + 2**31", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Converted(c.code, [](VALUE v) { return std::to_string(RubyToInt(v)); }),
                  std::to_string(c.expected))
            << c.code;
}

TEST_F(RubyApiClassesTest, EvaluatedTextIsWindows1252)
{
    // The C++ literal puts the raw byte E9 into the script, not a Ruby escape. Both checks are
    // needed: the encoding's name tells how the byte is read, and a byte size of 1 shows that the
    // text was not converted to UTF-8, where that letter takes two bytes.
    ExpectAll({{"\"\xe9\".encoding.to_s", "Windows-1252"}});
    EXPECT_EQ(Converted("\"\xe9\".bytesize", [](VALUE v) { return std::to_string(RubyToInt(v)); }), "1");
}

TEST_F(RubyApiClassesTest, MessageBoxStylesFromOptions)
{
    struct Case {
        const char* options;
        int style;
    };
    // The style is the sum of three independent groups: buttons, icon and default button. For the
    // first case yesnocancel is 3, question 0x20 and defbutton2 0x100, together 0x123. A group
    // that is not named adds nothing, and upper and lower case are alike.
    for (const Case& c : {Case{"yesnocancel,question,defbutton2", 0x123}, Case{"", 0}, Case{"OkCancel,Warning", 0x31},
                          Case{"yesno,defbutton1,hand", 0x14}, Case{"abortretryignore,information,defbutton4", 0x342},
                          Case{"retrycancel,exclaimation,defbutton3", 0x235}})
        EXPECT_EQ(MessageBoxStyleOf(c.options), c.style) << c.options;
}

TEST_F(RubyApiClassesTest, KeyTextsNameVirtualKeys)
{
    struct Case {
        const char* key;
        int vk; // 0 or below: never pressed
    };
    // A text of digits is the key code itself, so "1" means code 1 and not the digit key, whose
    // code is 49. A letter gives the code of its upper-case form, and several names may lead to
    // one key, as both control names do to 17.
    for (const Case& c : {Case{"1", 1}, Case{"a", 'A'}, Case{",", 0xBC - 256}, Case{"ctrl", 17}, Case{"Left Control", 17},
                          Case{"ARROW UP", 38}, Case{"up", 38}, Case{"enter", 13}, Case{"", 0}, Case{"-3", -3}})
        EXPECT_EQ(VirtualKeyOfText(c.key), c.vk) << c.key;
}

// The folders become Strings as they are: a name that looks like code stays a name, and
// the load path keeps every entry it had.
TEST_F(RubyApiClassesTest, PathsAreStringsAndTheLoadPathKeepsItsEntries)
{
    std::string before, after, exe;
    GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        RubyProtect([&] {
            // Taken as text and not as the array, because SetRubyPaths changes the load path and a
            // reference to it would show the new entries as well.
            before = RubyToText(rb_funcall(rb_gv_get("$LOAD_PATH"), rb_intern("inspect"), 0));
            // The quote and the #{raise 'x'} would end the String or raise if the folders were
            // pasted into evaluated Ruby source.
            SetRubyPaths("C:\\in\"st", "/tmp/a\"b#{raise 'x'}");
            exe = RubyToText(rb_gv_get("$EXE_PATH"));
            VALUE path = rb_gv_get("$LOAD_PATH");
            // SetRubyPaths appends three entries, so the path without its last three must equal
            // what was there before.
            after = RubyToText(rb_funcall(rb_ary_subseq(path, 0, RARRAY_LEN(path) - 3), rb_intern("inspect"), 0));
            return Qnil;
        });
    }));
    EXPECT_EQ(exe, "/tmp/a\"b#{raise 'x'}");
    EXPECT_EQ(after, before);
    // Backslashes become forward slashes in the paths. The last case also shows that exec is not
    // Ruby's own, which would replace the test process and never answer.
    ExpectAll({{"$INSTALL_PATH", "C:/in\"st"}, {"$LOAD_PATH[-1]", "/tmp/a\"b#{raise 'x'}/RubyBin64"},
               {"$LOAD_PATH[-3]", "C:/in\"st/RubyInc"}, {"invertedColours", "false"},
               {"exec('true')", "true"}});
}

namespace {
// A value of the store as the settings code reads it.
int32_t StoredInt(HKEY root, const std::string& path, const char* name)
{
    CRegistryKey key;
    key.SetRoot(root);
    // A key that does not open and a value that is absent both answer -1, so an expected -1 only
    // says that no such value can be read.
    if (!key.Open(CString(path.c_str()), false, true))
        return -1;
    return key.ReadBinaryInt(name, -1);
}
} // namespace

// Every key a script names stays in its subtree: what it writes reads back, the rest of
// the store is as it was.
TEST_F(RubyApiClassesTest, RegistryKeysStayInsideTheirSubtree)
{
    // Declared before the key, so it is destroyed after it.
    shell_test::TempHome home;
    CRegistryKey ours;
    ASSERT_TRUE(ours.Open(CString("Software\\X"), true, false));
    // This 7 lies outside the scripts' subtree, at a path that they name as well. It must still be
    // 7 after they have written their 99.
    ASSERT_TRUE(ours.WriteBinaryInt("Setting", 7));
    // The cases build on each other: the second reads the 99 that the first one wrote, so their
    // order matters. Without true as the second argument a key that does not exist gives nil
    // instead of an object. A String of 300 characters is refused with false, and the same name
    // then takes a short one. Reading a value that is absent answers the default passed in.
    ExpectAll({
        {"r = Registry.new('HKEY_LOCAL_MACHINE\\\\Software\\\\X', true); [r.writeInt('Setting', 99), "
         "r.readInt('Setting')].inspect",
         "[true, 99]"},
        {"Registry.new('HKEY_LOCAL_MACHINE\\\\Software\\\\X').readInt('Setting')", "99"},
        {"Registry.new('HKEY_CURRENT_USER\\\\Software\\\\X').inspect", "nil"}, // our own key is out of reach
        {"r = Registry.new('HKEY_CURRENT_USER\\\\New', true); r.readInt('none', 5)", "5"},
        {"r = Registry.new; [r.writeString('s', 'x' * 300), r.writeString('s', 'ok'), r.readString('s')].inspect",
         "[false, true, \"ok\"]"},
        {"r = Registry.new; [r.writeBool('b', true), r.readBool('b'), r.readBool('none', true), r.readBool('')].inspect",
         "[true, true, true, nil]"},
        {"r = Registry.new; [r.writeFloat('f', 0.5), r.readFloat('f'), r.readFloat('none', 2)].inspect",
         "[true, 0.5, 2.0]"},
        {"r = Registry.new; [r.setKey('HKEY_CURRENT_CONFIG\\\\K', true), r.writeInt('v', 3)].inspect", "[true, true]"},
        {"Registry.new.setKey('')", "false"},
    });
    // The same value is looked up in three places: unchanged where the test wrote it, absent from
    // the machine root that the script named, and present under the path that RubyRegistryPath
    // forms below the current user.
    EXPECT_EQ(StoredInt(HKEY_CURRENT_USER, "Software\\X", "Setting"), 7);
    EXPECT_EQ(StoredInt(HKEY_LOCAL_MACHINE, "Software\\X", "Setting"), -1);
    EXPECT_EQ(StoredInt(HKEY_CURRENT_USER, RubyRegistryPath("HKEY_LOCAL_MACHINE", "Software\\X"), "Setting"), 99);
    // A root the store refuses makes the whole key a sub-key of the current root.
    EXPECT_EQ(StoredInt(HKEY_CURRENT_USER, RubyRegistryPath("HKEY_CURRENT_USER", "HKEY_CURRENT_CONFIG\\K"), "v"), 3);
}

// A global value of kind 2 is an empty Frame that its holder reads by handle.
TEST_F(RubyApiClassesTest, AGlobalValueOfKindTwoIsAFrame)
{
    const int32_t handle = GetRubyHost().CreateGlobalValue(2);
    // Stops here if no value was made, so that the job below does not look up an invalid handle.
    ASSERT_NE(handle, CRubyHost::kNoGlobalValue);
    std::string text;
    GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        const VALUE frame = GetRubyHost().GlobalValues().Get(handle, 0);
        text = std::string(rb_obj_classname(frame)) + ":" + RubyToText(rb_funcall(frame, rb_intern("size"), 0));
    }));
    EXPECT_EQ(text, "Frame:0");
    // Freed only after the job has read the Frame, since the handle is what the job finds it by.
    GetRubyHost().FreeGlobalValue(handle);
}

TEST_F(RubyApiClassesTest, ColoursFromNumbersAndTheirSavedText)
{
    // The number of arguments decides their meaning: one is a grey, two are alpha and grey, three
    // are red, green and blue, four start with alpha, and further ones are ignored. Each part
    // keeps its low 8 bits, so 300 becomes 44 and -1 in a saved text 255. In a saved text the last
    // field is blue however few there are: '1:2:3' gives alpha 1, red 2, green 0 and blue 3.
    ExpectAll({
        {"Color.new.getARGB.inspect", "[255, 0, 0, 0]"},
        {"Color.new(128).getARGB.inspect", "[255, 128, 128, 128]"},
        {"Color.new(10, 20).getARGB.inspect", "[10, 20, 20, 20]"},
        {"Color.new(300, 0, 0).getARGB.inspect", "[255, 44, 0, 0]"},
        {"Color.new(-1, 0, 0, 0).getARGB.inspect", "[255, 0, 0, 0]"},
        {"Color.new(1, 2, 3, 4, 5).getARGB.inspect", "[1, 2, 3, 4]"},
        {"Color.new(7.9).getARGB.inspect", "[255, 7, 7, 7]"},
        {"Color.new(nil)", "TypeError"},
        {"Color.new('5')", "TypeError"},
        {"c = Color.new(1, 2, 3); c.setARGB(9).equal?(c)", "true"},
        {"Color.new(1, 2, 3, 4).dup.getARGB.inspect", "[1, 2, 3, 4]"},
        {"Color.new(255, 255, 0, 0)._dump(0)", "255:255:0:0"},
        {"Marshal.load(Marshal.dump(Color.new(1, 2, 3, 4))).getARGB.inspect", "[1, 2, 3, 4]"},
        {"Color._load('1:2:3').getARGB.inspect", "[1, 2, 0, 3]"},
        {"Color._load('7').getARGB.inspect", "[0, 0, 0, 7]"},
        {"Color._load('').getARGB.inspect", "[0, 0, 0, 0]"},
        {"Color._load('x:300:2:-1').getARGB.inspect", "[0, 44, 2, 255]"},
        {"Color._load(5)", "TypeError"},
        {"Color.new.send(:initialize_copy, Object.new)", "TypeError"},
    });
}

// Ruby code may put a plain class in place of ours: an object of it is no colour.
TEST_F(RubyApiClassesTest, OnlyOurColorObjectsAreColours)
{
    std::string seen;
    auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        // The global variable keeps the object reachable for the garbage collector after its class
        // has lost its name.
        const VALUE ours = rb_eval_string("$ours = Color.new(1, 2, 3, 4)");
        // Removing the constant drops only the name. The object made above keeps its class, which
        // is why it must still be read as a colour.
        rb_eval_string("Object.send(:remove_const, :Color); class Color; end");
        const VALUE plain = rb_eval_string("Color.new");
        const std::optional<uint32_t> argb = RubyColorArgbOf(ours);
        seen = (argb ? std::to_string(*argb) : "none") + " " + (RubyColorArgbOf(plain) ? "colour" : "none") +
                      " " + (RubyColorArgbOf(INT2FIX(3)) ? "colour" : "none");
    });
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(seen, std::to_string(0x01020304u) + " none none");
}

TEST_F(RubyApiClassesTest, StringFormatsFromWordsAndTheirSavedText)
{
    // The saved text is flags, alignment and line alignment. Words count only for their own
    // direction: 'right' as a line alignment leaves 0. Flag words add up, NoWrap 4096 and NoClip
    // 16384 to 20480. When a text is loaded, missing fields are 0 and surplus ones are ignored.
    ExpectAll({
        {"StringFormat.new._dump(0)", "0:0:0"},
        {"f = StringFormat.new; f.setAlignment('Right'); f.setLineAlignment('Bottom'); f._dump(0)", "0:2:2"},
        {"f = StringFormat.new; f.setAlignment('left'); f.setLineAlignment('right'); f._dump(0)", "0:0:0"},
        {"f = StringFormat.new; f.setAlignment(1); f.setLineAlignment('middle'); f._dump(0)", "0:1:1"},
        {"f = StringFormat.new; f.setAlignment('centre'); f.setLineAlignment(2); f._dump(0)", "0:1:2"},
        {"f = StringFormat.new; f.setFlags('NoWrap NoClip'); f._dump(0)", "20480:0:0"},
        {"f = StringFormat.new; f.setFlags('rtol,vertical,NoFontFallback'); f._dump(0)", "1027:0:0"},
        {"f = StringFormat.new; f.setFlags(4096); f._dump(0)", "4096:0:0"},
        {"f = StringFormat.new; f.setFlags(nil); f._dump(0)", "0:0:0"},
        {"f = Marshal.load(Marshal.dump(StringFormat._load('4096:2:1'))); f._dump(0)", "4096:2:1"},
        {"StringFormat._load('4096')._dump(0)", "4096:0:0"},
        {"StringFormat._load('1:2:1:junk')._dump(0)", "1:2:1"},
        {"StringFormat._load('')._dump(0)", "0:0:0"},
        {"StringFormat._load(nil)", "TypeError"},
        {"StringFormat.new.dup", "TypeError"},
        {"StringFormat.new(1)", "ArgumentError"},
    });
}

TEST_F(RubyApiClassesTest, StringFormatTrimmingWords)
{
    struct Case {
        const char* text;
        int trimming;
    };
    // The words combine instead of the first one winning: "word" alone is 2, with "ellipsis" it
    // becomes 4, and "path" leads to 5 even beside "word". An ellipsis without "word" trims at a
    // character, 3.
    for (const Case& c : {Case{"", 0}, Case{"char", 1}, Case{"word", 2}, Case{"word ellipsis", 4},
                          Case{"ellipsis", 3}, Case{"dots", 3}, Case{"char ellipsis", 3}, Case{"word path", 5},
                          Case{"middle", 5}})
        EXPECT_EQ(StringTrimmingOfText(c.text), c.trimming) << c.text;
    // The start value -1 remains if the job does not get that far, and -2 means that the object
    // was not taken for a string format, so a failure shows which step broke.
    int set = -1;
    int plainClass = -1;
    auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        const VALUE format = rb_eval_string("f = StringFormat.new; f.setTrimming('Word Ellipsis'); f");
        set = RubyStringFormatOf(format) ? int(RubyStringFormatOf(format)->GetTrimming()) : -2;
        const VALUE plain = rb_eval_string("Object.send(:remove_const, :StringFormat); class StringFormat; end; StringFormat.new");
        plainClass = RubyStringFormatOf(plain) ? 1 : 0;
    });
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(set, 4);
    EXPECT_EQ(plainClass, 0) << "a plain class of that name is no string format";
}

// Fonts keep the family they were asked for in their saved text, whichever family the
// drawing layer serves them from.
TEST_F(RubyApiClassesTest, FontsFromTheirArgumentsAndTheirSavedText)
{
    // The saved text is family, size and style, with bold 1 and italic 2 adding up to 3. A style
    // may also be a number or a text of digits, and 12 is kept although it names neither. An empty
    // family becomes Arial Black in new, whereas the size must be a number and the style may be
    // nil but not left out.
    ExpectAll({
        {"Font.new('Arial', 1.5, 'bold')._dump(0)", "Arial:1.500000:1"},
        {"Font.new('', 2, 0)._dump(0)", "Arial Black:2.000000:0"},
        {"Font.new('Arial', 2, 'Bold ITALIC')._dump(0)", "Arial:2.000000:3"},
        {"Font.new('Arial', 2, '2')._dump(0)", "Arial:2.000000:2"},
        {"Font.new('Arial', 2, nil)._dump(0)", "Arial:2.000000:0"},
        {"Font.new('Arial', 2, 12)._dump(0)", "Arial:2.000000:12"},
        {"Marshal.load(Marshal.dump(Font.new('DejaVu Sans', 0.75, 'italic')))._dump(0)", "DejaVu Sans:0.750000:2"},
        {"Font._load('Arial')._dump(0)", "Arial:0.000000:0"},
        {"Font.new('Arial', nil, 0)", "TypeError"},
        {"Font.new('Arial', '2', 0)", "TypeError"},
        {"Font.new(5, 2, 0)", "TypeError"},
        {"Font.new('Arial', 2)", "ArgumentError"},
        {"Font.new('Arial', 2, 0).dup", "TypeError"},
        {"Font._load(nil)", "TypeError"},
    });
    struct Face {
        const char* code;
        bool hasFace;
    };
    // The last case takes the name Font away from our class, so cases that need a real font belong
    // before it.
    for (const Face& f : {Face{"Font.new('Arial', 2, 0)", true}, Face{"Font._load(':1.5:1')", false},
                          Face{"Object.send(:remove_const, :Font); class Font; end; Font.new", false}}) {
        int seen = -1;
        auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
            const Gdiplus::Font* font = RubyFontOf(rb_eval_string(f.code));
            // A missing font and a font without a face both count as 0, while -1 means that the
            // job did not reach this line.
            seen = font && font->IsAvailable() ? 1 : 0;
        });
        ASSERT_TRUE(GetRubyHost().PostJob(job));
        EXPECT_EQ(seen, f.hasFace ? 1 : 0) << f.code;
    }
}

TEST_F(RubyApiClassesTest, PensFromTheirArgumentsAndTheirSavedText)
{
    // The saved text is alpha, red, green, blue and width. A width that is left out is 1, but one
    // of the wrong kind is 0 in new and a TypeError in setWidth. A nil colour gives opaque black
    // in new and changes nothing in setColor. The width is a 32-bit float: near 2222222222222 such
    // numbers lie 262144 apart, so the nearest one, 2222222213120, is what is written back.
    ExpectAll({
        {"Pen.new._dump(0)", "255:0:0:0:1.000000"},
        {"Pen.new(Color.new(0, 0, 255), 1)._dump(0)", "255:0:0:255:1.000000"},
        {"Pen.new(Color.new(1, 2, 3, 4), 0.25, :extra)._dump(0)", "1:2:3:4:0.250000"},
        {"Pen.new(nil, 'wide')._dump(0)", "255:0:0:0:0.000000"},
        {"Pen.new(Color.new(9), 3).dup._dump(0)", "255:9:9:9:3.000000"},
        {"p = Pen.new(Color.new(9)); p.setColor(nil); p._dump(0)", "255:9:9:9:1.000000"},
        {"p = Pen.new; p.setWidth(2.5); p.getWidth", "2.5"},
        {"Pen.new.setWidth('2')", "TypeError"},
        {"Pen.new.setMiterLimit('2')", ""},
        {"Marshal.load(Marshal.dump(Pen.new(Color.new(5, 6, 7, 8), 2)))._dump(0)", "5:6:7:8:2.000000"},
        {"Pen._load('1:2:3:4')._dump(0)", "1:2:3:4:0.000000"},
        {"Pen._load('300:2:3:4:1.5')._dump(0)", "44:2:3:4:1.500000"},
        // Wider than any surface (the drawing layer once took seconds and gigabytes to
        // stroke it), and saved as it was given.
        {"Pen._load('255:0:0:0:2222222222222')._dump(0)", "255:0:0:0:2222222213120.000000"},
        {"Pen._load(4)", "TypeError"},
    });
    struct Case {
        const char* setter;
        const char* word;
        int value;
    };
    // The setter belongs to the lookup because one word has different values: CUSTOM is 255 for an
    // end cap but 0 for a start cap. Digits work for the dash style, where "2" is 2, but not for
    // the dash cap, where "1" gives 0 like an unknown word.
    for (const Case& c : {Case{"setDashStyle", "2", 2}, Case{"setDashStyle", "DASHDOT", 3}, Case{"setDashStyle", "X", 0},
                          Case{"setDashCap", "ROUND", 2}, Case{"setDashCap", "1", 0}, Case{"setStartCap", "CUSTOM", 0},
                          Case{"setEndCap", "CUSTOM", 255}, Case{"setStartCap", "ARROWANCHOR", 20},
                          Case{"setLineJoin", "MITERCLIPPED", 3}, Case{"setAlignment", "INSET", 1},
                          Case{"setAlignment", "CENTER", 0}})
        EXPECT_EQ(PenKeywordValue(c.setter, c.word), c.value) << c.setter << " " << c.word;
    // The start values are ones that the checks below reject, so a pen that is not recognised
    // fails them instead of passing by chance.
    struct Read {
        int dash, startCap, endCap, join;
        bool plainIsPen;
    } read{-1, -1, -1, -1, true};
    auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        // Mixed and lower case reach the same values as the upper-case words above: 'Round' gives
        // 2 and 'bevel' 1.
        const VALUE made = rb_eval_string("p = Pen.new; p.setDashStyle(2); p.setStartCap('custom');"
                                          " p.setEndCap('Round'); p.setLineJoin('bevel'); p");
        if (const Gdiplus::Pen* pen = RubyPenOf(made))
            read = {int(pen->GetDashStyle()), int(pen->GetStartCap()), int(pen->GetEndCap()), int(pen->GetLineJoin()),
                    true};
        // Comes after the pen has been read, because this script replaces the class that the first
        // one needs.
        read.plainIsPen =
            RubyPenOf(rb_eval_string("Object.send(:remove_const, :Pen); class Pen; end; Pen.new")) != nullptr;
    });
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(read.dash, 2);
    EXPECT_EQ(read.startCap, 0);
    EXPECT_EQ(read.endCap, 2);
    EXPECT_EQ(read.join, 1);
    EXPECT_FALSE(read.plainIsPen);
}
