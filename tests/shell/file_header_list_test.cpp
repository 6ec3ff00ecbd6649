// The list at the head of schematic and module files, read from hand-made files.
#include "shell/FileHeaderList.h"

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CSchematicArchive.h"
#include "tests/support/ScratchFolder.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell_test::Bytes;

struct Entry {
    std::string name;
    INT kind;
    INT seconds;
};

Bytes Contents(CFile& file)
{
    Bytes bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// A version, a count as stored (it need not match the entries) and the entries.
Bytes Head(WORD version, INT count, const std::vector<Entry>& entries)
{
    CMemFile memory(1024);
    CArchive ar(&memory, CArchive::store, 4096);
    ar << version << count;
    for (const Entry& e : entries) {
        ar << CString(e.name.c_str()) << e.kind;
        if (e.kind == 1)
            ar << e.seconds;
    }
    ar.Close();
    return Contents(memory);
}

// The container's stored form: zipped when that is shorter, as a long name makes it.
Bytes Zipped(const Bytes& plain)
{
    CMemFile outer(1024);
    {
        CSchematicArchive container(&outer, false);
        container.GetArchive().Write(plain.data(), UINT(plain.size()));
    }
    return Contents(outer);
}

std::vector<std::string> Texts(const std::vector<CString>& list)
{
    std::vector<std::string> texts;
    for (const CString& text : list)
        texts.emplace_back(text.GetString());
    return texts;
}

const std::vector<Entry> kGoals{{"Open", 0, 0}, {"Play a note", 1, 30}, {"Save", 2, 0}};
const std::vector<std::string> kGoalTexts{"Open,0", "Play a note,1,30", "Save,2"};

} // namespace

TEST(FileHeaderList, HandMadeFiles)
{
    const std::string longName(3000, 'g');
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {"version 135 holds no list", Head(135, 3, kGoals), {}},
        {"version 136", Head(136, 3, kGoals), kGoalTexts},
        {"version 5136 counts as 136", Head(5136, 3, kGoals), kGoalTexts},
        {"version 5135 counts as 135", Head(5135, 3, kGoals), {}},
        {"no entries", Head(136, 0, {}), {}},
        {"a negative count", Head(136, -1, kGoals), {}},
        {"a count the bytes cannot hold", Head(136, 0x7FFFFFFF, kGoals), {}},
        {"the file ends inside an entry", Head(136, 4, kGoals), {}},
        {"only the version", Bytes{0x88, 0x00}, {}},
        {"zipped", Zipped(Head(136, 1, {{longName, 1, 7}})), {longName + ",1,7"}},
        {"a zip that does not unpack", Bytes{'P', 'K', 3, 4, 0, 0, 0}, {}},
    };
    ASSERT_EQ(cases[9].bytes.at(0), 'P') << "the zipped case is a zip";
    ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder / "lesson.cvm";
        shell_test::WriteBytes(path, c.bytes);
        EXPECT_EQ(Texts(ReadFileHeaderList(CString(path.c_str()))), c.list) << c.what;
    }
    EXPECT_TRUE(ReadFileHeaderList(CString((folder / "missing.cvm").c_str())).empty());
    EXPECT_TRUE(ReadFileHeaderList(CString(folder.Path().string().c_str())).empty()) << "a folder";
}
