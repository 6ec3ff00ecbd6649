// The wave tables: sine and cosine views, the band-limited sawtooth and triangle tables
// with their recurrences and normalisation, and their cache files.
#include "codegen/asm/image/WaveTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Every test of this program writes its cache files into a folder of its own.
class CacheFolderEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() /
                   ("corvane_asm_test_" + std::to_string(random()));
        SetWaveTableCacheFolder(m_folder.string().c_str());
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::filesystem::path m_folder;
};

const testing::Environment* const kCacheFolder =
    testing::AddGlobalTestEnvironment(new CacheFolderEnvironment);

template <class T> const T* Row(const std::vector<T>& table, int r)
{
    return table.data() + size_t(r) * kWaveTableRowLength;
}

template <class T> T LargestMagnitude(const std::vector<T>& table)
{
    T largest = 0;
    for (T v : table)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

// Row k less row k - 1 is harmonic k with its coefficient, in one scale for the table.
template <class T>
void ExpectHarmonics(const std::vector<T>& table, bool triangle, double tolerance)
{
    const double scale = double(Row(table, 1)[512]); // harmonic 1 at a quarter period
    for (int k : {1, 2, 3, 5, 64, 511, 1021, 1023}) {
        if (triangle && k % 2 == 0)
            continue;
        const double c = triangle ? ((k / 2) % 2 ? -1.0 : 1.0) / (double(k) * k) : 1.0 / k;
        for (int s : {0, 1, 100, 777, 2047}) {
            const double harmonic = c * std::sin(2 * M_PI * k * s / 2048.0) * scale;
            const double step = double(Row(table, k)[s]) - double(Row(table, k - 1)[s]);
            EXPECT_NEAR(step, harmonic, tolerance) << "row " << k << " sample " << s;
        }
    }
}

TEST(WaveTables, SineAndCosineViews)
{
    const float* sine = GetSineTableFloat();
    EXPECT_EQ(sine, GetSineTableFloat());
    EXPECT_EQ(sine[0], 0.0f);
    EXPECT_FLOAT_EQ(sine[16384], 1.0f);
    EXPECT_EQ(sine[65536 + 100], sine[100]); // two whole periods
    EXPECT_EQ(GetWaveTableAddress("sine"), sine);
    const auto* cosine = static_cast<const float*>(GetWaveTableAddress("cosine"));
    EXPECT_EQ(reinterpret_cast<const char*>(cosine) - reinterpret_cast<const char*>(sine), 65536);
    EXPECT_EQ(cosine[0], 1.0f);
    const auto* dcosine = static_cast<const double*>(GetWaveTableAddress("dcosine"));
    EXPECT_EQ(dcosine, GetSineTableDouble() + 16384);
    EXPECT_DOUBLE_EQ(GetSineTableDouble()[8192], std::sqrt(0.5));
    EXPECT_EQ(GetWaveTableAddress("Sine"), nullptr);
    EXPECT_EQ(GetWaveTableAddress(""), nullptr);
    EXPECT_STREQ(GetWaveTableName(1), "sine");
    EXPECT_STREQ(GetWaveTableName(2), "sawtooth");
    EXPECT_STREQ(GetWaveTableName(3), "triangle");
    EXPECT_STREQ(GetWaveTableName(0), "");
}

// A name counts up to a null character in it, however long the stored string is.
TEST(WaveTables, NamesEndAtTheirFirstNullCharacter)
{
    const struct {
        CString name;
        const void* table;
    } cases[] = {
        {CString("sine\0xyz", 8), GetSineTableFloat()},
        {CString("sine\0", 5), GetSineTableFloat()},
        {CString("dsine\0\0\0\0\0\0", 11), GetSineTableDouble()},
        {CString("cosine\0sine", 11), GetSineTableFloat() + 16384},
        {CString("dsawtooth\0tail", 14), GetSawTableDouble()},
        {CString("sin\0e", 5), nullptr},
        {CString("\0sine", 5), nullptr},
        {CString("sinewave\0", 9), nullptr},
        {CString("sine ", 5), nullptr},
        {CString("sines"), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWaveTableAddress(c.name), c.table) << c.name.GetString() << " of " << c.name.GetLength();
}

TEST(WaveTables, SawtoothMatchesItsRecurrenceAndIsNormalised)
{
    std::vector<float> saw(kWaveTableLength, -1.0f);
    BuildSawTableFloat(saw.data(), CString());
    EXPECT_TRUE(std::all_of(Row(saw, 0), Row(saw, 1), [](float v) { return v == 0; }));
    EXPECT_NEAR(LargestMagnitude(saw), 1.0f, std::numeric_limits<float>::epsilon());
    ExpectHarmonics(saw, false, 2e-6);

    std::vector<double> dsaw(kWaveTableLength);
    BuildSawTableDouble(dsaw.data(), CString());
    EXPECT_NEAR(LargestMagnitude(dsaw), 1.0, std::numeric_limits<double>::epsilon());
    ExpectHarmonics(dsaw, false, 1e-12);
}

TEST(WaveTables, TriangleHasOnlyOddHarmonicsAndIsNormalised)
{
    std::vector<float> tri(kWaveTableLength, -1.0f);
    BuildTriangleTableFloat(tri.data(), CString());
    EXPECT_TRUE(std::all_of(Row(tri, 0), Row(tri, 1), [](float v) { return v == 0; }));
    EXPECT_TRUE(std::equal(Row(tri, 1), Row(tri, 2), Row(tri, 2)));
    EXPECT_TRUE(std::equal(Row(tri, 1021), Row(tri, 1022), Row(tri, 1022)));
    EXPECT_FALSE(std::equal(Row(tri, 1022), Row(tri, 1023), Row(tri, 1023)));
    EXPECT_NEAR(LargestMagnitude(tri), 1.0f, std::numeric_limits<float>::epsilon());
    ExpectHarmonics(tri, true, 2e-6);

    std::vector<double> dtri(kWaveTableLength);
    BuildTriangleTableDouble(dtri.data(), CString());
    EXPECT_NEAR(LargestMagnitude(dtri), 1.0, std::numeric_limits<double>::epsilon());
    ExpectHarmonics(dtri, true, 1e-12);
}

void WriteFile(const std::string& path, const std::vector<float>& values, size_t bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(values.data()), std::streamsize(bytes));
}

TEST(WaveTables, CacheFilesAreReadOnlyWhenWholeAndWrittenWhenMissing)
{
    const std::string path = GetWaveTableCachePath(WaveShape::Saw, false).GetString();
    EXPECT_TRUE(path.ends_with("/wq_1024x2048_f_saw.dat")) << path;
    EXPECT_TRUE(std::string(GetWaveTableCachePath(WaveShape::Triangle, true))
                    .ends_with("/wq_1024x2048_d_tri.dat"));
    const size_t bytes = sizeof(float) * kWaveTableLength;
    std::vector<float> computed(kWaveTableLength);
    BuildSawTableFloat(computed.data(), CString());

    // Missing: computed, then written whole.
    std::filesystem::remove(path);
    std::vector<float> table(kWaveTableLength);
    BuildSawTableFloat(table.data(), path.c_str());
    EXPECT_EQ(table, computed);
    EXPECT_EQ(std::filesystem::file_size(path), bytes);

    // Whole: read instead of computing.
    const std::vector<float> pattern(kWaveTableLength, 0.25f);
    WriteFile(path, pattern, bytes);
    BuildSawTableFloat(table.data(), path.c_str());
    EXPECT_EQ(table, pattern);

    // Whole, but with rows that begin differently (no computed table does): rebuilt.
    std::vector<float> uneven = pattern;
    uneven[size_t(5) * kWaveTableRowLength] = 0.5f;
    WriteFile(path, uneven, bytes);
    BuildSawTableFloat(table.data(), path.c_str());
    EXPECT_EQ(table, computed);
    BuildSawTableFloat(table.data(), path.c_str()); // the file now holds the computed table
    EXPECT_EQ(table, computed);

    // Short: ignored and rebuilt.
    WriteFile(path, pattern, 1000);
    BuildSawTableFloat(table.data(), path.c_str());
    EXPECT_EQ(table, computed);
    EXPECT_EQ(std::filesystem::file_size(path), bytes);

    // Switched off: neither read nor written.
    WriteFile(path, pattern, bytes);
    const std::string fresh = path + ".fresh";
    SetNoWaveTableFiles(true);
    BuildSawTableFloat(table.data(), path.c_str());
    EXPECT_EQ(table, computed);
    BuildSawTableFloat(table.data(), fresh.c_str());
    SetNoWaveTableFiles(false);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(std::filesystem::file_size(path), bytes);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "left over: " << entry.path();
}

// The float saw and triangle read an entry and the next one as a pair; at a row's last
// entry the next is the following row's first or, after the last row, the guard entry.
TEST(WaveTables, EveryRowBeginsAlikeAndTheGuardEntryRepeatsIt)
{
    auto check = [](const auto* table, const char* name) {
        SCOPED_TRACE(name);
        for (int row = 0; row < kWaveTableRows; ++row) {
            const auto* first = table + size_t(row) * kWaveTableRowLength;
            ASSERT_EQ(std::memcmp(first, table, sizeof(*table)), 0) << "row " << row;
        }
        EXPECT_EQ(std::memcmp(table + kWaveTableLength, table, sizeof(*table)), 0);
    };
    check(GetSawTableFloat(), "saw");
    check(GetTriangleTableFloat(), "triangle");
    check(GetSawTableDouble(), "double saw");
    check(GetTriangleTableDouble(), "double triangle");
}

TEST(WaveTables, ProcessTablesAreBuiltOnceAndStay)
{
    const void* first = GetWaveTableAddress("dtriangle");
    EXPECT_EQ(GetWaveTableAddress("dtriangle"), first);
    EXPECT_EQ(first, GetTriangleTableDouble());
    EXPECT_EQ(GetWaveTableAddress("sawtooth"), GetSawTableFloat());
    // Complete when handed out: harmonic 1 is there at a quarter period.
    EXPECT_GT(GetSawTableFloat()[kWaveTableRowLength + 512], 0.0f);
}

// Every name finds its own table and no other; names that share a length with one, begin
// one or extend one find none. A name counts up to a null character in it.
TEST(WaveTables, EachNameFindsItsTableAndNearMissesFindNone)
{
    const char* sine = reinterpret_cast<const char*>(GetSineTableFloat());
    const char* dsine = reinterpret_cast<const char*>(GetSineTableDouble());
    const struct {
        CString name;
        const void* table;
    } cases[] = {
        {"sine", sine},
        {"dsine", dsine},
        {"cosine", sine + 16384 * sizeof(float)},
        {"dcosine", dsine + 16384 * sizeof(double)},
        {"sawtooth", GetSawTableFloat()},
        {"dsawtooth", GetSawTableDouble()},
        {"triangle", GetTriangleTableFloat()},
        {"dtriangle", GetTriangleTableDouble()},
        {CString(std::string("sine\0x", 6)), sine},
        {CString(std::string("dtriangle\0", 10)), GetTriangleTableDouble()},
        {"sinf", nullptr},
        {"sin", nullptr},
        {"sines", nullptr},
        {"esine", nullptr},
        {"dsinf", nullptr},
        {"cosinf", nullptr},
        {"dcosin", nullptr},
        {"sawtoot", nullptr},
        {"sawtoothx", nullptr},
        {"triangla", nullptr},
        {"dsawtoots", nullptr},
        {"dtrianglf", nullptr},
        {"xtriangle", nullptr},
        {"dtriangles", nullptr},
        {CString(std::string("\0sine", 5)), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWaveTableAddress(c.name), c.table) << c.name.GetString() << " (" << c.name.GetLength() << ")";
}

} // namespace
