// The head of a product's schematic as the start-up checks it: what an instance reads
// first, read whole, or the damage named.
#include "shell/SchematicHead.h"

#include "shell/CSchematicArchive.h"
#include "ShellTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using shell_test::Bytes;

// The undamaged description that the cases start from. Each damaged text below replaces one field
// of it, so the fault named can only come from that field.
CPluginInfo Record()
{
    CPluginInfo info;
    info.m_typeIndex = 24;
    info.m_name = "Synth \xE9t\xE9"; // Windows-1252 letters are text too
    info.m_vendor = "Brackwater";
    info.m_email = "mail@brackwater.invalid";
    info.m_url = "https://brackwater.invalid";
    info.m_version = 3;
    return info;
}

// The plain stream: the record, then whatever the case writes after it.
Bytes Stream(const CPluginInfo& info, const std::function<void(CArchive&)>& after)
{
    // Closing the archive empties its buffer into the file. The length is taken after that, or the
    // last part of the stream would be missing.
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        info.Save(ar);
        after(ar);
        ar.Close();
    }
    Bytes bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void WholeHead(CArchive& ar)
{
    shell_test::WriteFieldsAfterRecord(ar);
    // The long run of one letter also gives the damaged zip a body whose middle byte can be
    // changed.
    const std::string root(100000, 'r'); // long enough for the container to zip it
    ar.Write(root.data(), UINT(root.size()));
}

// The stream as the container stores it: zipped when that is shorter.
Bytes Stored(const Bytes& stream)
{
    CMemFile outer(1024);
    {
        CSchematicArchive container(&outer, false);
        container.GetArchive().Write(stream.data(), UINT(stream.size()));
    }
    Bytes bytes(size_t(outer.GetLength()));
    outer.SeekToBegin();
    outer.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Besides returning the head, this expects the file to stand at its start again for sound and
// damaged input alike, so that whoever reads the schematic next finds it from the beginning.
SchematicHead Check(const Bytes& bytes)
{
    CMemFile file(1024);
    if (!bytes.empty())
        file.Write(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    SchematicHead head = ReadSchematicHead(file);
    EXPECT_EQ(file.GetPosition(), 0u);
    return head;
}

Bytes Cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(SchematicHead, AWholeHeadGivesItsRecordPlainOrZipped)
{
    const Bytes stream = Stream(Record(), WholeHead);
    const Bytes zipped = Stored(stream);
    ASSERT_EQ(zipped[0], 'P');
    // The same checks run on both forms, so a caller need not know which one it holds.
    for (const Bytes* bytes : {&stream, &zipped}) {
        const SchematicHead head = Check(*bytes);
        EXPECT_EQ(head.fault, "");
        EXPECT_EQ(head.info.m_name, Record().m_name);
        EXPECT_EQ(head.info.m_url, Record().m_url);
        EXPECT_EQ(head.info.m_version, 3);
        EXPECT_EQ(head.info.m_typeIndex, 24);
    }
    // Bitmaps in the pool are stepped over, whatever their bytes.
    const Bytes withBitmaps = Stream(Record(), [](CArchive& ar) {
        // One byte and two integers of settings come first, then the bitmap count. Each of the
        // three bitmaps is a length followed by that many bytes: none, 70000 and 2. The final
        // SHORT is the root's type id; if a length were misread, the reader would not end up on
        // it.
        ar << BYTE(0) << INT(0) << INT(0) << INT(3) << UINT(0) << UINT(70000);
        const Bytes image(70000, 0xEE);
        ar.Write(image.data(), UINT(image.size()));
        ar << UINT(2) << BYTE(1) << BYTE(2) << SHORT(1);
    });
    EXPECT_EQ(Check(withBitmaps).fault, "");
}

TEST(SchematicHead, ADamagedHeadIsNamed)
{
    const Bytes whole = Stream(Record(), WholeHead);
    // With nothing written after it, the stream is the record alone, and its length is the base
    // for the cuts below.
    const size_t recordSize = Stream(Record(), [](CArchive&) {}).size();
    // The field is passed as a pointer to member, so one helper can spoil the name, vendor, e-mail
    // or URL while the rest of the stream stays whole.
    const auto withText = [](CString CPluginInfo::*field, const CString& text) {
        CPluginInfo info = Record();
        info.*field = text;
        return Stream(info, WholeHead);
    };
    Bytes zipDamaged = Stored(whole);
    // The byte lies far behind the leading PK, so the stream is still recognized as a zip.
    zipDamaged[zipDamaged.size() / 2] ^= 0x5A;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* fault;
    };
    // The settings take 1 + 4 + 4 = 9 bytes and the bitmap count 4 more. A cut 5 bytes after the
    // record therefore falls inside the settings and is named like a cut right at its end, while
    // one 13 bytes after it leaves an empty pool and no type id. The vendor is built with explicit
    // lengths because a plain literal would end at its zero byte. 0x81 has no character in
    // Windows-1252. The bitmap cases announce 1000 bitmaps, or 50 bytes, with nothing behind them.
    const Case cases[] = {
        {"empty", {}, "the description record is cut short"},
        {"one byte", Cut(whole, 1), "the description record is cut short"},
        {"inside the name", Cut(whole, 4), "the description record is cut short"},
        {"inside the class id", Cut(whole, recordSize - 20), "the description record is cut short"},
        {"a byte short of the record", Cut(whole, recordSize - 1),
         "the description record is cut short"},
        {"nothing after the record", Cut(whole, recordSize),
         "the schematic ends right after its description record"},
        {"inside the settings", Cut(whole, recordSize + 5),
         "the schematic ends right after its description record"},
        {"before the root's type id", Cut(whole, recordSize + 13),
         "the schematic ends before its root module"},
        {"control bytes in the name", withText(&CPluginInfo::m_name, CString("Syn\x01\x02th")),
         "the description record's name is not text"},
        {"a zero byte in the vendor", withText(&CPluginInfo::m_vendor, CString("Brack", 5) + CString("\0w", 2)),
         "the description record's vendor is not text"},
        {"an undefined byte in the e-mail", withText(&CPluginInfo::m_email, CString("a\x81@b")),
         "the description record's e-mail is not text"},
        {"a line break in the URL", withText(&CPluginInfo::m_url, CString("https://a\n")),
         "the description record's URL is not text"},
        {"a negative bitmap count",
         Stream(Record(), [](CArchive& ar) { ar << BYTE(0) << INT(0) << INT(0) << INT(-1); }),
         "the schematic's bitmap pool is damaged"},
        {"a bitmap count beyond the stream",
         Stream(Record(), [](CArchive& ar) { ar << BYTE(0) << INT(0) << INT(0) << INT(1000); }),
         "the schematic's bitmap pool is damaged"},
        {"a bitmap longer than the stream",
         Stream(Record(),
                [](CArchive& ar) { ar << BYTE(0) << INT(0) << INT(0) << INT(1) << UINT(50); }),
         "the schematic's bitmap pool is damaged"},
        {"a zip damaged inside its data", zipDamaged,
         "the schematic's container cannot be unpacked: the entry cannot be unpacked"},
        {"PK without a zip", shell_test::ToBytes("PK and then nothing of a zip"),
         "the schematic's container cannot be unpacked: not a readable zip"},
    };
    for (const Case& c : cases) {
        const SchematicHead head = Check(c.bytes);
        // Searching backwards from position 0 can only match at the start, so this compares a
        // prefix and the fault may go on with further detail.
        EXPECT_EQ(head.fault.rfind(c.fault, 0), 0u) << c.what << ": " << head.fault;
    }
}

} // namespace
