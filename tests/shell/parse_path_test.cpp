#include "base/CParsePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
    const char* text;
    bool asFolder;
    const char* drive;
    const char* folder;
    const char* fileName; // GetFileName
    const char* extension;
    bool relative;
};

std::string S(const CString& text)
{
    return std::string(text.GetString());
}

} // namespace

TEST(ParsePath, SplitsDriveFolderNameAndExtensionOverBothSeparators)
{
    const SplitCase cases[] = {
        {"C:/Samples/kick.WAV", false, "C:", "\\Samples\\", "kick.WAV", "WAV", false},
        {"Samples\\kick.wav", false, "", "Samples\\", "kick.wav", "wav", true},
        {"Samples/kick.wav", false, "", "Samples\\", "kick.wav", "wav", true},
        {"kick.wav", false, "", "", "kick.wav", "wav", false},
        {"/home/me/take.wav", false, "", "\\home\\me\\", "take.wav", "wav", false},
        {"C:\\Set\\Sub", true, "C:", "\\Set\\Sub\\", "", "", false},
        {"C:\\Data\\Kit.old", true, "C:", "\\Data\\Kit.old\\", "", "", false},
        {"Samples", true, "", "Samples\\", "", "", true},
        {"/A/B/", true, "", "\\A\\B\\", "", "", false},
        {"archive.tar.gz", false, "", "", "archive.tar.gz", "gz", false},
        {"\"C:\\My Samples\\kick.wav\"", false, "C:", "\\My Samples\\", "kick.wav", "wav", false},
        {"noext", false, "", "", "noext", "", false},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CParsePath path(CString(c.text), c.asFolder);
        EXPECT_EQ(S(path.GetDrive()), c.drive);
        EXPECT_EQ(S(path.GetFolder()), std::string(c.drive) + c.folder);
        EXPECT_EQ(S(path.GetFileName()), c.fileName);
        EXPECT_EQ(S(path.GetExtension()), c.extension);
        EXPECT_EQ(path.IsRelative(), c.relative);
        EXPECT_EQ(S(path.GetPath(true)), c.text);
    }
}

TEST(ParsePath, ResolvesRelativePathsAgainstTheBaseFolder)
{
    struct Case {
        const char* text;
        bool asFolder;
        const char* base;
        const char* absolute;
    };
    const Case cases[] = {
        {"Samples\\kick.wav", false, "C:\\Set", "C:\\Set\\Samples\\kick.wav"},
        {"Samples\\kick.wav", false, "C:\\Set\\", "C:\\Set\\Samples\\kick.wav"},
        {"..\\x.wav", false, "C:\\A\\B", "C:\\A\\x.wav"},
        {"..\\x.wav", false, "/A/B", "\\A\\x.wav"},
        {"../../../../x.wav", false, "/A/B", "\\x.wav"},
        {"./a/./b/../c.wav", false, "/base/", "\\base\\a\\c.wav"},
        {"Samples", true, "/set", "\\set\\Samples\\"},
        {"kick.wav", false, "/set", ""},
        {"/abs/kick.wav", false, "/set", ""},
        {"Samples\\kick.wav", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " on " + c.base);
        EXPECT_EQ(S(CParsePath(CString(c.text), c.asFolder).GetAbsolutePath(CString(c.base))),
                  c.absolute);
    }
}

TEST(ParsePath, SplitsOffAndParsesArguments)
{
    CParsePath example(CString("\"C:\\My Tools\\p.exe\" /in a.wav -loop 2 x"), false, true);
    EXPECT_EQ(S(example.GetFileName()), "p.exe");
    EXPECT_EQ(S(example.GetArguments()), "/in a.wav -loop 2 x");
    struct Expected {
        const char* name;
        const char* value;
    };
    const Expected want[] = {{"in", "a.wav"}, {"loop", "2"}, {"", "x"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(S(example.GetArgument(i, true)), want[i].name);
        EXPECT_EQ(S(example.GetArgument(i, false)), want[i].value);
    }
    EXPECT_EQ(S(example.GetArgument(3, true)), "");

    CParsePath quoted(CString("p -name \"two words\" -5 -flag"), false, true);
    EXPECT_EQ(S(quoted.GetArgument(0, false)), "two words");
    EXPECT_EQ(S(quoted.GetArgument(1, true)), "5") << "a token beginning with - is a switch";
    EXPECT_EQ(S(quoted.GetArgument(2, true)), "flag");
}

TEST(ParsePath, ATextBeyondTheWorkingLimitsGivesEmptyParts)
{
    const std::string tooLong = "/folder/" + std::string(300 - 12, 'a') + ".wav";
    CParsePath path(CString("/old/x.wav"));
    path.SetPath(CString(tooLong.c_str()));
    EXPECT_EQ(S(path.GetPath(false)), "");
    EXPECT_EQ(S(path.GetFolder()), "");
    EXPECT_EQ(S(path.GetPath(true)), tooLong);
    const std::string longName = std::string(256, 'n') + ".wav";
    EXPECT_EQ(S(CParsePath(CString(longName.c_str())).GetFileName()), "");
    path.SetPath(CString(""));
    EXPECT_EQ(S(path.GetPath(false)), "") << "an empty text leaves nothing of the last parse";
}
