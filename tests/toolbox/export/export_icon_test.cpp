// The icon of an exported executable: a whole .ico file goes into the product as the
// entry icon.ico, byte for byte, and the plug-in reader passes over it; a file that is
// short or lies about its images adds nothing.
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveReader.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/EmbeddedArchiveFormat.h"
#include "tests/support/ScratchFolder.h"
#include "toolbox/export/ExportIcon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
uint32_t Get32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// An icon file of images of those sizes, one after another behind the directory.
Bytes IconFile(const std::vector<uint32_t>& sizes)
{
    Bytes b(6 + 16 * sizes.size());
    Put16(b, 2, 1);
    Put16(b, 4, uint32_t(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t entry = 6 + 16 * i;
        b[entry] = b[entry + 1] = uint8_t(16 << i); // width, height
        Put16(b, entry + 4, 1);                     // planes
        Put16(b, entry + 6, 32);                    // bits per pixel
        Put32(b, entry + 8, sizes[i]);
        Put32(b, entry + 12, uint32_t(b.size()));
        for (uint32_t k = 0; k < sizes[i]; ++k)
            b.push_back(uint8_t(i * 31 + k));
    }
    return b;
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The entries of a product's archive by name, their bytes as they were added.
std::map<std::string, Bytes> EntriesOf(const Bytes& product)
{
    std::map<std::string, Bytes> entries;
    size_t at = product.size() - embedded_archive::kTrailerSize;
    const uint32_t count = Get32(product, at);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t nameLength = Get32(product, at - 4);
        const size_t name = at - 4 - nameLength;
        const uint32_t offset = Get32(product, name - 8), size = Get32(product, name - 4);
        Bytes payload(product.begin() + offset, product.begin() + offset + size);
        embedded_archive::InverseTransformPayload(payload.data(), payload.size(), 0);
        entries[std::string(product.begin() + name, product.begin() + name + nameLength)] = payload;
        at = name - 8;
    }
    return entries;
}

class ExportIconTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    ScratchFolder folder{"corvane-export-icon"};
};

} // namespace

TEST_F(ExportIconTest, AThreeImageIconGoesIntoTheProductAsItsOwnEntryThatThePluginReaderPassesOver)
{
    const Bytes icon = IconFile({40, 50, 60});
    ExportIconEntry entry(Write("app.ico", icon).c_str());
    ASSERT_TRUE(entry.HasIcon());

    const std::string templ = Write("runtime", Bytes(100, 0x7F));
    CMemFile schematic(64);
    schematic.Write("stream", 6);
    schematic.SeekToBegin();
    CEmbeddedArchiveWriter writer(templ.c_str(), folder.Path().c_str());
    ASSERT_TRUE(writer.AddFileObject(&schematic, embedded_archive::kSchematicEntryName));
    ASSERT_TRUE(entry.AddTo(writer));
    const std::string product = folder / "product";
    ASSERT_EQ(writer.Write(product.c_str()), CEmbeddedArchiveWriter::kWritten);

    const std::map<std::string, Bytes> entries = EntriesOf(ReadAll(product));
    ASSERT_EQ(entries.count(kIconEntryName), 1u);
    EXPECT_EQ(entries.at(kIconEntryName), icon) << "the file byte for byte";
    CEmbeddedArchiveReader reader(product.c_str());
    EXPECT_EQ(reader.Fault(), nullptr);
    EXPECT_EQ(reader.MemoryFiles().size(), 1u) << "only the schematic";
    EXPECT_TRUE(reader.Libraries().byName.empty());
}

TEST_F(ExportIconTest, AFileThatIsShortOrLiesAboutItsImagesAddsNothing)
{
    const Bytes whole = IconFile({40, 50, 60});
    auto with32 = [&](size_t at, uint32_t value) {
        Bytes b = whole;
        Put32(b, at, value);
        return b;
    };
    Bytes noImages = IconFile({});
    Bytes manyImages = whole;
    Put16(manyImages, 4, 0xFFFF); // a directory far longer than the file
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"inside the header", Bytes(whole.begin(), whole.begin() + 5)},
        {"inside the directory", Bytes(whole.begin(), whole.begin() + 40)},
        {"inside the last image", Bytes(whole.begin(), whole.end() - 1)},
        {"no image", noImages},
        {"a count beyond the file", manyImages},
        {"an image size beyond the end", with32(6 + 16 * 2 + 8, 61)},
        {"an offset beyond the end", with32(6 + 16 + 12, uint32_t(whole.size()))},
        {"an offset that wraps", with32(6 + 12, 0xFFFFFFF0u)},
        {"an image without bytes", with32(6 + 8, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes& bytes = c.bytes;
        EXPECT_NE(IconFileFault(bytes.data(), bytes.size()), nullptr);
        ExportIconEntry entry(Write("bad.ico", bytes).c_str());
        EXPECT_FALSE(entry.HasIcon());
        CEmbeddedArchiveWriter writer("unused", "");
        EXPECT_FALSE(entry.AddTo(writer));
    }
    EXPECT_EQ(IconFileFault(whole.data(), whole.size()), nullptr);
    EXPECT_FALSE(ExportIconEntry((folder / "missing.ico").c_str()).HasIcon());
    EXPECT_FALSE(ExportIconEntry("").HasIcon());
    EXPECT_FALSE(ExportIconEntry(folder.Path().c_str()).HasIcon()) << "a folder";
}
