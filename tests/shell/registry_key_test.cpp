/*
 * Checks a registry wrapper that reads typed values with a default for whatever is missing or does
 * not fit. Values go in either through the wrapper or, for types and sizes it would not write
 * itself, straight through the registry functions, and come back through the wrapper. The last
 * test deletes the key behind the wrapper's back to show that each access looks it up again.
 */
#include "base/CRegistryKey.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The last test deletes this key by opening its parent path and naming "Test", so those two texts
// must change along with this one.
constexpr const char* kKey = "Software\\Brackwater\\Test";

class RegistryKeyTest : public ::testing::Test {
protected:
    // A value of any type and bytes, as a hand-made entry would be.
    void PutRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        // The size is passed on as given, so a string needs its terminating zero counted in by the
        // caller.
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    shell_test::TempHome m_home;
    CRegistryKey m_key;
};

TEST_F(RegistryKeyTest, RootsAndOpening)
{
    // A root that is refused leaves the earlier one in force.
    EXPECT_FALSE(m_key.SetRoot(HKEY_CURRENT_CONFIG));
    EXPECT_EQ(m_key.GetRoot(), HKEY_CURRENT_USER);
    EXPECT_TRUE(m_key.SetRoot(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(m_key.SetRoot(HKEY_CURRENT_USER));

    // The second argument asks for the key to be created. Without it a missing key fails and the
    // sub-key stays empty; after the creating call the same open succeeds.
    EXPECT_FALSE(m_key.Open(kKey, false, true));
    EXPECT_EQ(m_key.GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(m_key.GetSubKey().IsEmpty());
    EXPECT_TRUE(m_key.Open(kKey, true, false));
    EXPECT_EQ(m_key.GetSubKey(), kKey);
    EXPECT_TRUE(m_key.Open(kKey, false, true));
    EXPECT_EQ(m_key.GetLastError(), ERROR_SUCCESS);

    // An empty sub-key is the root itself.
    EXPECT_TRUE(m_key.Open("", false, false));
    EXPECT_TRUE(m_key.WriteBinaryInt("AtRoot", 5));
    EXPECT_EQ(m_key.ReadBinaryInt("AtRoot", 0), 5);
}

TEST_F(RegistryKeyTest, TypedValuesAndTheirDefaults)
{
    ASSERT_TRUE(m_key.Open(kKey, true, false));
    EXPECT_TRUE(m_key.WriteBinaryInt("Int", -7));
    // Integers are stored as four binary bytes, and both readers accept either form: ReadDword
    // takes the binary one here and ReadBinaryInt the REG_DWORD below.
    EXPECT_EQ(m_key.ReadDword("Int", 0), -7);
    EXPECT_EQ(m_key.GetValueType("Int"), REG_BINARY);
    const DWORD dword = 42;
    PutRaw("Dword", REG_DWORD, &dword, 4);
    EXPECT_EQ(m_key.ReadBinaryInt("Dword", 0), 42);
    // Fewer than four bytes are filled up with zeros from the low end: 34 12 reads as 0x1234.
    const uint8_t shortValue[2] = {0x34, 0x12};
    PutRaw("Short", REG_BINARY, shortValue, 2);
    EXPECT_EQ(m_key.ReadBinaryInt("Short", 0), 0x1234);
    EXPECT_TRUE(m_key.WriteDouble("Double", 2.5));
    EXPECT_EQ(m_key.ReadBinaryInt("Double", 9), 9); // 8 bytes do not fit an int
    EXPECT_EQ(m_key.ReadDouble("Double", 0), 2.5);
    EXPECT_EQ(m_key.ReadBinaryInt("Missing", 3), 3);
    EXPECT_EQ(m_key.GetValueType("Missing"), 0u);

    EXPECT_TRUE(m_key.WriteString("Text", "hello"));
    EXPECT_EQ(m_key.ReadString("Text", "x"), "hello");
    EXPECT_EQ(m_key.GetValueType("Text"), REG_SZ);
    PutRaw("Expand", REG_EXPAND_SZ, "%HOME%", 7);
    // The variable comes back as written, not replaced by its value.
    EXPECT_EQ(m_key.ReadString("Expand", "x"), "%HOME%");
    EXPECT_EQ(m_key.ReadString("Int", "fallback"), "fallback");

    const CString text254(char('a'), 254), text255(char('b'), 255);
    EXPECT_TRUE(m_key.WriteString("Long", text254));
    EXPECT_EQ(m_key.ReadString("Long", ""), text254);
    // 254 characters are the most a string may have. The refused write leaves the earlier value in
    // place, and a longer entry made by hand gives the default, not a shortened text.
    EXPECT_FALSE(m_key.WriteString("Long", text255));
    EXPECT_EQ(m_key.ReadString("Long", ""), text254);
    const std::string tooLong(300, 'c');
    PutRaw("HandLong", REG_SZ, tooLong.c_str(), DWORD(tooLong.size() + 1));
    EXPECT_EQ(m_key.ReadString("HandLong", "default"), "default");
}

TEST_F(RegistryKeyTest, AKeyThatCannotBeOpenedGivesDefaults)
{
    CRegistryKey other;
    ASSERT_TRUE(other.Open(kKey, true, false));
    ASSERT_TRUE(other.WriteBinaryInt("V", 1));
    // A key handle is never kept: once the key is gone, reads fall back at once.
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brackwater", 0, KEY_ALL_ACCESS, &parent),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(parent, "Test"), ERROR_SUCCESS);
    RegCloseKey(parent);
    EXPECT_EQ(other.ReadBinaryInt("V", 8), 8);
    // The write fails too and does not bring the deleted key back.
    EXPECT_FALSE(other.WriteBinaryInt("V", 2));
    EXPECT_EQ(other.ReadString("V", "d"), "d");
}

} // namespace
