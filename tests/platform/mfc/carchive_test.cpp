/*
 * Checks the byte format and the errors of CArchive by storing into a memory file, comparing the
 * raw bytes and loading them again. Stored gives the bytes that a writer produces, Loader reads
 * from given bytes, and CauseOf turns a thrown archive exception into its cause. The global new
 * and delete are replaced for the whole program, so that one test can see the largest allocation
 * made while a damaged stream is read. Several loaders use a small buffer on purpose, to force
 * refills in the middle of the data.
 */
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

// The largest single allocation made while a test watches, to show that a length read
// from a stream is not allocated before it is checked.
namespace {
// Atomic because the replaced operator new can run on any thread.
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
} // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size)
{
    if (g_watching && size > g_largest)
        g_largest = size;
    // A request for zero bytes must still give a usable pointer, while malloc(0) may return null;
    // hence at least one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Has to pair with the malloc in operator new above. The sized form below needs the same body,
// since the compiler may call either one.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

using Bytes = std::vector<BYTE>;

template <class Fn> Bytes Stored(Fn write)
{
    CMemFile file;
    {
        // The archive buffers its output. It is closed and gone before the length is read, or the
        // last bytes could be absent from the file.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    ULONGLONG length = file.GetLength();
    // Detach hands the buffer over to the caller, so the length is taken before it and the memory
    // is released with free after the copy.
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// A loading archive over a copy of the bytes.
struct Loader {
    explicit Loader(Bytes b, int bufferSize = 4096)
        : bytes(std::move(b)), file(bytes.data(), UINT(bytes.size())),
          ar(&file, CArchive::load, bufferSize)
    {
    }
    // The order of these members matters. The file points into the bytes and the archive points to
    // the file, so they are built in this order and destroyed in reverse.
    Bytes bytes;
    CMemFile file;
    CArchive ar;
};

Bytes Concat(Bytes a, const std::string& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A string length and the bytes expected in front of the text.
struct StringCase {
    int length;
    Bytes prefix;
};

TEST(CArchive, StringLengthPrefixes)
{
    // Lengths up to 254 take one byte. 0xFF announces a 16-bit length, and 0xFFFF there announces
    // a 32-bit one. 65534 already needs the long form, because 0xFFFE in the 16-bit field marks a
    // wide string. 70000 is 0x11170, stored low byte first.
    const StringCase cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text;
        for (int i = 0; i < c.length; ++i)
            text += char(0x20 + i % 0xE0); // bytes above 0x7F and no NUL
        CString s(text.data(), c.length);
        Bytes bytes = Stored([&](CArchive& ar) { ar << s; });
        EXPECT_EQ(bytes, Concat(c.prefix, text));

        Loader in(bytes, 100); // a small buffer, so long strings cross refills
        CString back;
        in.ar >> back;
        EXPECT_TRUE(back == s);
        EXPECT_EQ(back.GetLength(), c.length);
        BYTE more = 0;
        // Nothing may be left over, so the load took exactly the prefix and the text.
        EXPECT_EQ(in.ar.Read(&more, 1), 0u);
    }
}

TEST(CArchive, StringKeepsEmbeddedNul)
{
    // The length is given explicitly, since the literal alone would end at the NUL.
    CString s("a\0b", 3);
    Bytes bytes = Stored([&](CArchive& ar) { ar << s; });
    EXPECT_EQ(bytes, (Bytes{3, 'a', 0, 'b'}));
}

TEST(CArchive, WideStringsReadAsWindows1252)
{
    struct Case {
        Bytes bytes;
        std::string text;
    };
    std::string many(300, 'w');
    // After the three marker bytes comes an ordinary length prefix: 0xFF and then 0x012C = 300. It
    // counts units of two bytes, not bytes.
    Bytes manyUnits = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    for (char c : many)
        manyUnits.insert(manyUnits.end(), {BYTE(c), 0});
    const Case cases[] = {
        {{0xFF, 0xFE, 0xFF, 0x00}, ""},
        // 'A', the euro sign, U+0100 (not in the code page), 0xE4 'ä'
        {{0xFF, 0xFE, 0xFF, 0x04, 'A', 0, 0xAC, 0x20, 0x00, 0x01, 0xE4, 0x00}, "A\x80?\xE4"},
        {manyUnits, many},
    };
    for (const Case& c : cases) {
        Loader in(c.bytes);
        CString s;
        in.ar >> s;
        EXPECT_EQ(std::string(s.GetString(), size_t(s.GetLength())), c.text);
    }
}

TEST(CArchive, ScalarsInNativeWidthsLittleEndian)
{
    Bytes bytes = Stored([](CArchive& ar) {
        // The casts choose the overload and with it the width written.
        ar << true << 'A' << static_cast<signed char>(-2) << BYTE(0xAB) << SHORT(-2)
           << WORD(0x1234) << INT(-2) << LONG(-3) << UINT(0x12345678) << DWORD(7)
           << LONGLONG(-2) << ULONGLONG(0x0102030405060708) << 1.0f << -2.0;
    });
    const Bytes expected = {
        0x01, 'A', 0xFE, 0xAB,                          // bool char signed-char BYTE
        0xFE, 0xFF, 0x34, 0x12,                         // SHORT WORD
        0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, // INT LONG
        0x78, 0x56, 0x34, 0x12, 0x07, 0x00, 0x00, 0x00, // UINT DWORD
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // LONGLONG
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // ULONGLONG
        0x00, 0x00, 0x80, 0x3F,                         // float 1
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // double -2
    };
    EXPECT_EQ(bytes, expected);

    // The 52 bytes do not fit into the 16-byte buffer, so refills happen between the values. The
    // stream carries no type marks, so the reads must follow the order of the writes.
    Loader in(bytes, 16);
    bool b = false;
    char c = 0;
    signed char sc = 0;
    BYTE by = 0;
    SHORT sh = 0;
    WORD w = 0;
    INT i = 0;
    LONG l = 0;
    UINT u = 0;
    DWORD d = 0;
    LONGLONG ll = 0;
    ULONGLONG ull = 0;
    float f = 0;
    double db = 0;
    in.ar >> b >> c >> sc >> by >> sh >> w >> i >> l >> u >> d >> ll >> ull >> f >> db;
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(sc, -2);
    EXPECT_EQ(by, 0xAB);
    EXPECT_EQ(sh, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(u, 0x12345678u);
    EXPECT_EQ(d, 7u);
    EXPECT_EQ(ll, -2);
    EXPECT_EQ(ull, 0x0102030405060708u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(db, -2.0);
}

// One Value read for each bit pattern, each checked to come back with all its bits.
template <class Value, class Bits, size_t N> std::vector<Value> ReadEachBack(CArchive& ar, const Bits (&patterns)[N])
{
    static_assert(sizeof(Value) == sizeof(Bits));
    std::vector<Value> values;
    for (Bits bits : patterns) {
        Value value = 0;
        ar >> value;
        // The bits are compared, not the values: a NaN is unequal even to itself, and -0 equals
        // +0.
        Bits read = 0;
        std::memcpy(&read, &value, sizeof read);
        EXPECT_EQ(read, bits) << std::hex << bits;
        values.push_back(value);
    }
    return values;
}

// Floats and doubles read back with every bit they were stored with, signalling NaNs and
// the sign of zero too, and store again as the same bytes.
TEST(CArchive, FloatsAndDoublesReadBackEveryStoredBit)
{
    const uint32_t floats[] = {0x7FA00001u, 0xFF800001u, 0x7FC00000u, 0x80000000u, 0x00000001u, 0x7F800000u};
    const uint64_t doubles[] = {0x7FF0000000000001u, 0xFFF4000000000000u, 0x7FF8000000000000u,
                                0x8000000000000000u, 0x0000000000000001u};
    // Stored as integers, so that the patterns reach the stream without passing through a
    // floating-point type.
    const Bytes stored = Stored([&](CArchive& ar) {
        for (uint32_t bits : floats)
            ar << UINT(bits);
        for (uint64_t bits : doubles)
            ar << ULONGLONG(bits);
    });
    Loader in(stored, 16);
    const std::vector<float> readFloats = ReadEachBack<float>(in.ar, floats);
    const std::vector<double> readDoubles = ReadEachBack<double>(in.ar, doubles);
    // The second store goes through the float and double overloads and must give the same bytes as
    // the integers did.
    EXPECT_EQ(Stored([&](CArchive& ar) {
                  for (float value : readFloats)
                      ar << value;
                  for (double value : readDoubles)
                      ar << value;
              }),
              stored);
}

TEST(CArchive, BoolReadsAnyNonZeroByteAsTrue)
{
    Loader in({5, 0});
    bool a = false, b = true;
    in.ar >> a >> b;
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    // The 5 that was read as true is stored as 1.
    EXPECT_EQ(Stored([&](CArchive& ar) { ar << a; }), Bytes{1});
}

// Returns none when the call ends normally. Only archive exceptions are caught; any other passes
// through and fails the test.
int CauseOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(CArchive, TruncatedAndLyingStreamsThrowEndOfFileWithoutAllocating)
{
    // Ten bytes follow the false lengths, fewer than any of them asks for; even the six wide units
    // need 12.
    const Bytes tail(10, 'x');
    auto with = [&](Bytes head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Bytes cases[] = {
        {},                                                // nothing at all
        {0xFF, 0x00},                                      // a 16-bit length cut short
        with({0xFF, 0x00, 0x10}),                          // 16-bit length 4096
        with({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}),  // 32-bit length 0xFFFFFFF0
        with({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), // wide, 2^31-1 units
        with({0xFF, 0xFE, 0xFF, 0x06}),                    // wide, 6 units = 12 bytes
        {0x0B, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'}, // one byte short
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        Loader in(bytes);
        CString s;
        g_largest = 0;
        // Watching covers only the read itself, so allocations made by the loader and by the test
        // macros do not count.
        g_watching = true;
        int cause = CauseOf([&] { in.ar >> s; });
        g_watching = false;
        EXPECT_EQ(cause, CArchiveException::endOfFile);
        EXPECT_LT(g_largest.load(), 65536u);
    }
    Loader in({1, 2, 3});
    INT i = 0;
    EXPECT_EQ(CauseOf([&] { in.ar >> i; }), CArchiveException::endOfFile);
}

TEST(CArchive, WrongDirectionThrowsModeErrors)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    INT i = 0;
    CString s;
    // The cause names the mode the archive is in: reading from a storing archive gives writeOnly,
    // writing to a loading one gives readOnly.
    EXPECT_EQ(CauseOf([&] { storing >> i; }), CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf([&] { storing >> s; }), CArchiveException::writeOnly);
    EXPECT_TRUE(storing.IsStoring());

    Loader in({1, 2, 3, 4});
    EXPECT_EQ(CauseOf([&] { in.ar << 1; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { in.ar << s; }), CArchiveException::readOnly);
    EXPECT_TRUE(in.ar.IsLoading());
}

TEST(CArchive, ClosingALoadingArchiveLeavesTheFileAtWhatWasRead)
{
    Loader in(Bytes(100, 7));
    WORD w = 0;
    in.ar >> w;
    // The archive has read ahead of the two bytes taken, so Close must move the file back from the
    // end of the buffered data to position 2.
    in.ar.Close();
    EXPECT_EQ(in.file.GetPosition(), 2u);
    EXPECT_EQ(in.ar.GetFile(), nullptr);
}

// Counts read from a stream are checked against what is left: buffered bytes and the
// rest of the file both count.
TEST(CArchive, BytesLeftBoundCounts)
{
    Loader in(Bytes(300, 1), 64);
    BYTE b = 0;
    in.ar >> b;
    EXPECT_EQ(in.ar.GetBytesLeft(), 299u);
    struct Case {
        ULONGLONG count, each;
        bool fits;
    };
    // With 299 bytes left, 149 * 2 = 298 fits and 150 * 2 = 300 does not. In the last case the
    // product is 2^64 + 2, which would wrap to 2 and seem to fit if it were simply multiplied.
    const Case cases[] = {
        {299, 1, true}, {300, 1, false}, {149, 2, true}, {150, 2, false},
        {0, 1000, true}, {~0ULL, 2, false}, {~0ULL / 3 + 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        if (c.fits)
            EXPECT_NO_THROW(in.ar.CheckCountFits(c.count, c.each));
        else
            EXPECT_EQ(CauseOf([&] { in.ar.CheckCountFits(c.count, c.each); }),
                      CArchiveException::endOfFile);
    }
    // The checks above consumed nothing, so all 299 bytes can still be read.
    Bytes rest(299);
    EXPECT_EQ(in.ar.Read(rest.data(), 299), 299u);
    EXPECT_EQ(in.ar.GetBytesLeft(), 0u);
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    EXPECT_EQ(CauseOf([&] { (void)storing.GetBytesLeft(); }), CArchiveException::writeOnly);
}

TEST(CArchive, ReadAndWriteBlocksAcrossTheBuffer)
{
    // The pattern repeats only after 256 bytes, so a block shifted by one 64-byte buffer would not
    // match.
    Bytes block(1000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 7);
    Bytes bytes = Stored([&](CArchive& ar) {
        ar << BYTE(1);
        ar.Write(block.data(), 10);
        ar.Write(block.data(), UINT(block.size()));
    });
    ASSERT_EQ(bytes.size(), 1011u);
    Loader in(bytes, 64);
    Bytes back(1011);
    EXPECT_EQ(in.ar.Read(back.data(), 5), 5u);
    // Read returns a short count at the end of the data, where the >> operators throw: 1011 - 5 =
    // 1006.
    EXPECT_EQ(in.ar.Read(back.data() + 5, 2000), 1006u);
    EXPECT_EQ(back, bytes);
}

} // namespace

TEST(CArchive, EmptyWriteOfNullBufferIsANoOp)
{
    Bytes bytes = Stored([](CArchive& ar) {
        // The byte written afterwards must be the only one in the stream, which shows that the
        // empty write added nothing and left the archive usable.
        ar.Write(nullptr, 0);
        ar << BYTE(1);
    });
    EXPECT_EQ(bytes, Bytes{1});
}
