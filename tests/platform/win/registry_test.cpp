/*
 * Exercises the registry calls against a store kept in files below a temporary configuration
 * folder. The fixture creates and opens keys, collects their handles for TearDown to close, and
 * reads values back through new handles, so that what a test sees has been through the file. Some
 * tests read or replace that file directly to see how damaged or unreadable stores are treated.
 * Others cover access rights, deletion, enumeration and two processes writing at once.
 */
#include "platform/win/Registry.h"

#include "tests/platform/win/TempConfigHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProductKey = "Software\\Brackwater\\Corvane";

using Bytes = std::vector<BYTE>;

// Takes a string_view because the data may contain zero bytes; callers give the length to keep
// terminators that a plain C string would lose.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

class Registry : public ::testing::Test {
protected:
    // A key of HKEY_CURRENT_USER, created when missing; closed by the fixture.
    HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  access, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        m_open.push_back(key);
        return key;
    }
    // Returns null where expected names a failure, and collects only real handles, so a call can
    // serve as a check on its own.
    HKEY Open(HKEY root, const char* path, REGSAM access, LSTATUS expected = ERROR_SUCCESS)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(root, path, 0, access, &key), expected) << path;
        if (key)
            m_open.push_back(key);
        return key;
    }
    static LSTATUS Set(HKEY key, const char* name, DWORD type, const Bytes& data)
    {
        return RegSetValueExA(key, name, 0, type, data.data(), DWORD(data.size()));
    }
    // The value as read through a fresh handle, so that it comes from the stored file.
    Bytes Get(const char* name, DWORD* type = nullptr)
    {
        HKEY key = Open(HKEY_CURRENT_USER, kProductKey, KEY_READ);
        DWORD size = 0;
        // Asks for the size alone; the second call then fills a buffer of exactly that size, so
        // both calls must agree on it.
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        Bytes data(size);
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
        return data;
    }
    std::string StoreText() const
    {
        std::ifstream in(m_home.Store() / "HKEY_CURRENT_USER.reg", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteStore(const std::string& text) const
    {
        // Replaces the whole file behind the registry's back. The temporary stream is closed at
        // the end of the statement, so the next registry call sees the complete text.
        std::ofstream(m_home.Store() / "HKEY_CURRENT_USER.reg", std::ios::binary) << text;
    }
    // Runs before the members are destroyed, so the handles are closed while m_home still exists.
    void TearDown() override
    {
        for (HKEY key : m_open)
            RegCloseKey(key);
    }

    TempConfigHome m_home;
    std::vector<HKEY> m_open;
};

TEST_F(Registry, EveryTypeRoundTripsExactlyAsStored)
{
    struct Case {
        const char* name;
        DWORD type;
        Bytes data;
    };
    // Data must come back byte for byte: "abc" is stored without a terminator and must not gain
    // one. The rows also try no data at all, an unknown type number, zero and line-end bytes, and
    // names with quotes, percent signs and bytes above 127, which could upset a text file.
    const Case cases[] = {
        {"Text", REG_SZ, BytesOf(std::string_view("Caf\xE9 \"%20\"\0", 12))},
        {"Unterminated", REG_SZ, BytesOf("abc")},
        {"Expandable", REG_EXPAND_SZ, BytesOf(std::string_view("%TEMP%\\x\0", 9))},
        {"Several", REG_MULTI_SZ, BytesOf(std::string_view("a\0b c\0\0", 7))},
        {"Blob", REG_BINARY, {0x00, 0x01, 0x7F, 0x80, 0xFF, '\n', '\r', '"', '%', ' '}},
        {"Empty", REG_BINARY, {}},
        {"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0x88}},
        {"Odd type", 0x12345678, {9}},
        {"name with \"quotes\", %25 and \xFF\n", REG_DWORD, {1, 0, 0, 0}},
        {"", REG_SZ, BytesOf(std::string_view("default\0", 8))},
    };
    // Write access is enough, because Get opens a handle of its own for reading.
    HKEY key = Create(kProductKey, KEY_WRITE);
    for (const Case& c : cases)
        ASSERT_EQ(Set(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
    // Reads only after the last write, so a value disturbed by a later one would show.
    for (const Case& c : cases) {
        DWORD type = 0;
        EXPECT_EQ(Get(c.name, &type), c.data) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // Value names ignore case, a null name is the default value, and rewriting a value
    // under another spelling replaces it.
    EXPECT_EQ(Get("DWORD"), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(Get(nullptr), BytesOf(std::string_view("default\0", 8)));
    // The type must change along with the data, although there are still four bytes.
    ASSERT_EQ(Set(key, "dword", REG_BINARY, {7, 0, 0, 0}), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(Get("Dword", &type), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(type, REG_BINARY);
}

TEST_F(Registry, QueryAnswersSizesAsWindowsDoes)
{
    HKEY key = Create(kProductKey);
    const Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(Set(key, "Ten", REG_BINARY, ten), ERROR_SUCCESS);

    struct Case {
        bool withData;
        bool withSize;
        DWORD size;
        LSTATUS result;
        DWORD sizeAfter;
        bool filled;
    };
    // A buffer that is too small gets no partial copy; the size comes back as the 10 bytes needed.
    // A larger one also reports 10, the bytes stored and not the room given. A buffer without a
    // size is refused, since its room is unknown.
    const Case cases[] = {
        {false, true, 0, ERROR_SUCCESS, 10, false},    // size only
        {true, true, 4, ERROR_MORE_DATA, 10, false},   // too small: buffer untouched
        {true, true, 9, ERROR_MORE_DATA, 10, false},
        {true, true, 10, ERROR_SUCCESS, 10, true},
        {true, true, 64, ERROR_SUCCESS, 10, true},
        {true, false, 0, ERROR_INVALID_PARAMETER, 0, false},
        {false, false, 0, ERROR_SUCCESS, 0, false},     // existence and type only
    };
    for (const Case& c : cases) {
        // Filled with 0xEE, a byte that does not occur in ten, so that even a partial copy would
        // show.
        Bytes buffer(64, 0xEE);
        DWORD size = c.size;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(key, "Ten", nullptr, &type, c.withData ? buffer.data() : nullptr,
                                   c.withSize ? &size : nullptr),
                  c.result)
            << c.size;
        if (c.withSize) {
            EXPECT_EQ(size, c.sizeAfter) << c.size;
        }
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(type, REG_BINARY);
        }
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10), c.filled ? ten : Bytes(10, 0xEE))
            << c.size;
    }
    DWORD size = 64;
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, KeyPathsIgnoreCaseAndEmptyNames)
{
    DWORD disposition = 0;
    Create(kProductKey, KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Doubled and trailing backslashes give empty names, which are passed over; the disposition
    // proves that this spelling reached the existing key.
    Create("software\\\\BRACKWATER\\corvane\\", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    HKEY parent = Open(HKEY_CURRENT_USER, "SOFTWARE\\brackwater", KEY_ALL_ACCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyA(parent, "Corvane\\FLStudio", &child), ERROR_SUCCESS);
    m_open.push_back(child);
    Open(HKEY_CURRENT_USER, "Software\\Brackwater\\Corvane\\flstudio", KEY_READ);
    Open(HKEY_CURRENT_USER, "Software\\Elsewhere", KEY_READ, ERROR_FILE_NOT_FOUND);
    // Each root is a store of its own.
    Open(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ, ERROR_FILE_NOT_FOUND);
    // A null or empty sub-key opens the key itself; opening a root with it works too.
    HKEY same = Open(child, nullptr, KEY_READ);
    // Opening a key through itself gives a separate handle, which has to be closed separately.
    EXPECT_NE(same, child);
    Open(HKEY_CURRENT_CONFIG, "", KEY_READ);
}

TEST_F(Registry, SubkeysEnumerateInNameOrder)
{
    HKEY machine = nullptr;
    // The names are created out of order and in mixed case. A plain byte order would put "Zeta"
    // before "beta", so the expected list needs a comparison that ignores case. Creating "inner"
    // also creates "beta", but only "beta" may be listed under asio.
    for (const char* path : {"software\\asio\\Zeta", "software\\asio\\beta\\inner",
                             "software\\asio\\Alpha driver"}) {
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &machine, nullptr),
                  ERROR_SUCCESS);
        // The next pass overwrites machine, so the handle is closed here.
        RegCloseKey(machine);
    }
    HKEY asio = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\ASIO", KEY_READ);
    std::vector<std::string> names;
    char name[128];
    DWORD index = 0;
    for (;; ++index) {
        // The call replaces the room given in size with the length of the name, so it must be set
        // again for each index.
        DWORD size = sizeof name;
        const LSTATUS result =
            RegEnumKeyExA(asio, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(size, strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha driver", "beta", "Zeta"}));

    DWORD small = 12; // "Alpha driver" needs 13 with its terminator
    EXPECT_EQ(RegEnumKeyExA(asio, 0, name, &small, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(asio, 2, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Zeta");
    // Listing subkeys needs KEY_ENUMERATE_SUB_KEYS, a right that KEY_QUERY_VALUE does not include.
    HKEY queryOnly = Open(HKEY_LOCAL_MACHINE, "software\\asio", KEY_QUERY_VALUE);
    EXPECT_EQ(RegEnumKeyA(queryOnly, 0, name, sizeof name), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, DeletingValuesAndKeys)
{
    HKEY product = Create(kProductKey);
    // Kept open while its key is deleted below, to see what a handle without a key answers.
    HKEY leaf = Create("Software\\Brackwater\\Corvane\\Leaf");
    ASSERT_EQ(Set(product, "Gone", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(Set(product, "Kept", REG_DWORD, {2, 0, 0, 0}), ERROR_SUCCESS);

    // The upper-case spelling removes the value, so the next call finds nothing under the stored
    // spelling either.
    EXPECT_EQ(RegDeleteValueA(product, "GONE"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(product, "Gone"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(product, "Gone", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get("Kept"), (Bytes{2, 0, 0, 0}));

    HKEY brackwater = Open(HKEY_CURRENT_USER, "Software\\Brackwater", KEY_ALL_ACCESS);
    EXPECT_EQ(RegDeleteKeyA(brackwater, "Corvane"), ERROR_ACCESS_DENIED); // has a subkey
    // With its only subkey gone, the deletion that was refused above succeeds further down.
    EXPECT_EQ(RegDeleteKeyA(product, "Leaf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(product, "Leaf"), ERROR_FILE_NOT_FOUND);
    // A handle outlives its key: it answers, and never writes the key back.
    EXPECT_EQ(Set(leaf, "Late", REG_DWORD, {3, 0, 0, 0}), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExA(leaf, "Late", nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    Open(HKEY_CURRENT_USER, "Software\\Brackwater\\Corvane\\Leaf", KEY_READ, ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyA(brackwater, "Corvane"), ERROR_SUCCESS); // its values go with it
    Open(HKEY_CURRENT_USER, kProductKey, KEY_READ, ERROR_FILE_NOT_FOUND);
    // An empty name means the root itself, which cannot be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, HandlesAreCheckedAndHonourTheirAccess)
{
    Create(kProductKey);
    // This handle and the next name the same key; the rights asked for on opening decide what each
    // may do.
    HKEY readOnly = Open(HKEY_CURRENT_USER, kProductKey, KEY_QUERY_VALUE);
    HKEY writeOnly = Open(HKEY_CURRENT_USER, kProductKey, KEY_WRITE);
    EXPECT_EQ(Set(readOnly, "V", REG_DWORD, {1, 0, 0, 0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "V"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Set(writeOnly, "V", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(writeOnly, "V", nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    // Creating a subkey is refused because of the parent handle's rights, whatever access is asked
    // for the new key.
    EXPECT_EQ(RegCreateKeyExA(readOnly, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(sub, nullptr);

    HKEY closed = Open(HKEY_CURRENT_USER, kProductKey, KEY_READ);
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    // Closed already, so it is taken off the list that TearDown closes.
    std::erase(m_open, closed);
    // A number that no call has returned: it must be looked up and refused, not followed as a
    // pointer.
    HKEY madeUp = reinterpret_cast<HKEY>(uintptr_t(0x1234567));
    EXPECT_EQ(RegQueryValueExA(madeUp, "V", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(closed, "", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS); // roots stay open
    EXPECT_EQ(RegFlushKey(writeOnly), ERROR_SUCCESS);
}

TEST_F(Registry, DamagedFileKeepsWhatIsReadable)
{
    HKEY key = Create(kProductKey);
    ASSERT_EQ(Set(key, "First", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Second", REG_SZ, BytesOf(std::string_view("two\0", 4))), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Third", REG_BINARY, {3, 3, 3}), ERROR_SUCCESS);
    const std::string good = StoreText();
    // Depends on "Third" being stored after the other two values, so that the cut below leaves
    // them whole.
    const size_t third = good.find("\"Third\"");
    ASSERT_NE(third, std::string::npos);

    std::string damaged = good.substr(0, third + 12); // the last line cut inside its data
    // Junk, a line with stray fields and an unclosed quote come before the good lines and must not
    // cost any of them. The zero byte is added as a std::string because a C string would end
    // there.
    damaged.insert(0, std::string(1, '\0') + "\xFF garbage\nV \"a\" \"b\" x \"c\"\nV \"unclosed\n");
    // One line has an escape that is not hexadecimal, the other a type of 99999999999, which is
    // above the 32-bit limit of 4294967295.
    damaged += "\nK \"Software\\Bad%Zescape\"\nV \"k\" \"n\" 99999999999 \"\"\n";
    WriteStore(damaged);

    EXPECT_EQ(Get("First"), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Get("Second"), BytesOf(std::string_view("two\0", 4)));
    // Asked through the handle opened before the damage: the key is still found, and only the
    // value whose line was cut is missing.
    EXPECT_EQ(RegQueryValueExA(key, "Third", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    // The line with the oversized type is dropped as a whole and must not leave its key behind.
    Open(HKEY_CURRENT_USER, "k", KEY_READ, ERROR_FILE_NOT_FOUND);

    // A write keeps everything that was readable.
    ASSERT_EQ(Set(key, "Fourth", REG_DWORD, {4, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(Get("First"), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Get("Second"), BytesOf(std::string_view("two\0", 4)));
    EXPECT_EQ(Get("Fourth"), (Bytes{4, 0, 0, 0}));

    // Pure noise reads as an empty root.
    std::string noise;
    // A fixed formula gives the same bytes on each run: for i = 1, 7919 >> 3 is 989, whose low
    // byte is 221.
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) >> 3);
    WriteStore(noise);
    Open(HKEY_CURRENT_USER, kProductKey, KEY_READ, ERROR_FILE_NOT_FOUND);
    // The noise does not block the root: a key can be created in it again.
    Create(kProductKey);
}

TEST_F(Registry, StoreThatCannotBeReadIsNeverOverwritten)
{
    // A directory in place of the file cannot be read by anyone, whereas file permissions would
    // not stop a test run as root.
    std::filesystem::create_directories(m_home.Store() / "HKEY_CURRENT_USER.reg");
    HKEY key = nullptr;
    // If an unreadable store were taken for an empty one, the next write would lose its contents,
    // so creation has to fail.
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kProductKey, &key), ERROR_CANTREAD);
    EXPECT_EQ(key, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(m_home.Store() / "HKEY_CURRENT_USER.reg"));
}

TEST_F(Registry, RelativeConfigHomeFallsBackToHome)
{
    // Serves as HOME below, so that the .config folder does not appear in the user's own home.
    const std::string home = m_home.Store().parent_path().string();
    const char* oldHome = std::getenv("HOME");
    // Copied, because setenv may invalidate the text that getenv points to.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    // The XDG rules say that a relative path here is to be ignored.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    HKEY key = Create(kProductKey);
    EXPECT_EQ(Set(key, "V", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    // A HOME that was not set before is removed again and not left behind as an empty one.
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(home) / ".config" / "Corvane" /
                                        "HKEY_CURRENT_USER.reg"));
}

// Two processes writing at once lose none of each other's values.
TEST_F(Registry, TwoProcessesLoseNoValues)
{
    constexpr int kPerProcess = 200;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        // The writers are separate processes, so a lock held within one process would not keep
        // them apart.
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        // The parent goes on to start the next child; only a child runs the rest of the body.
        if (children[p] != 0)
            continue;
        // A failed EXPECT would be recorded only in the child's copy of the test state, so
        // failures are counted and handed back as the exit code.
        int failures = 0;
        HKEY key = nullptr;
        failures += RegCreateKeyA(HKEY_CURRENT_USER, kProductKey, &key) != ERROR_SUCCESS;
        for (int i = 0; i < kPerProcess; ++i) {
            const std::string name = "p" + std::to_string(p) + "-" + std::to_string(i);
            const DWORD value = DWORD(p * 1000 + i);
            failures += RegSetValueExA(key, name.c_str(), 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&value), 4) != ERROR_SUCCESS;
        }
        // Ends the child here without exit handlers or the rest of the test, so that it neither
        // reports results nor tidies up what the parent still uses.
        _exit(failures == 0 ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must have ended before the values are read, or some could still be on
        // their way.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = Open(HKEY_CURRENT_USER, kProductKey, KEY_READ);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kPerProcess; ++i) {
            // Builds the same names as the children did: p1-5 must hold 1005.
            const std::string name = "p" + std::to_string(p) + "-" + std::to_string(i);
            DWORD value = 0;
            DWORD size = 4;
            ASSERT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(value, DWORD(p * 1000 + i));
        }
}

} // namespace
