#include "codegen/asm/image/WaveTables.h"

#include "platform/mfc/CFile.h"
#include "base/Folders.h"
#include "platform/win/Crt.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>

namespace {

std::atomic<bool> g_noFiles{false};

std::mutex g_folderMutex;
bool g_folderSet = false;
CString g_folder;

// A table allocated on first request and kept until the process ends. Once built it is
// found with one load: the assembler asks for a table at every reference to it.
template <class T> struct TableSlot {
    template <class Build> const T* Get(Build build)
    {
        if (const T* table = data.load(std::memory_order_acquire))
            return table;
        std::call_once(once, [&] { data.store(build(), std::memory_order_release); });
        return data.load(std::memory_order_acquire);
    }

    std::once_flag once;
    std::atomic<T*> data{nullptr};
};

template <class T> T* Allocate(size_t count)
{
    return new T[count](); // never freed: compiled code may hold the address until exit
}

template <class T> const T* SineTable()
{
    static TableSlot<T> slot;
    return slot.Get([] {
        T* table = Allocate<T>(kSineTableLength);
        const double step = 9.587379924285257e-05; // 2 pi / 65536
        for (int i = 0; i < kSineTableLength; ++i)
            table[i] = T(std::sin(i * step));
        return table;
    });
}

// Rows of partial Fourier sums; row k adds c(k) * sin(2 pi k s / 2048) to row k - 1, and
// the whole table is scaled by one factor so that its largest magnitude is 1. All the
// arithmetic is in the table's own precision.
template <class T> void ComputeTable(T* table, WaveShape shape)
{
    const T* sine = SineTable<T>();
    std::memset(table, 0, sizeof(T) * kWaveTableRowLength);
    T largest = 0;
    const auto addHarmonic = [&](int k, T c) {
        T* row = table + size_t(k) * kWaveTableRowLength;
        const T* previous = row - kWaveTableRowLength;
        for (int s = 0; s < kWaveTableRowLength; ++s) {
            const uint32_t index = (32u * uint32_t(k) * uint32_t(s)) & 0xFFFFu;
            row[s] = c * sine[index] + previous[s];
            const T magnitude = std::fabs(row[s]);
            if (magnitude > largest)
                largest = magnitude;
        }
    };
    if (shape == WaveShape::Saw) {
        for (int k = 1; k < kWaveTableRows; ++k)
            addHarmonic(k, T(1) / T(k));
    } else {
        T sign = 1;
        for (int k = 1; k < kWaveTableRows; k += 2, sign = -sign) {
            addHarmonic(k, sign / (T(k) * T(k)));
            // A triangle has no even harmonics: the next row repeats this one.
            if (k + 1 < kWaveTableRows) {
                std::memcpy(table + size_t(k + 1) * kWaveTableRowLength,
                            table + size_t(k) * kWaveTableRowLength,
                            sizeof(T) * kWaveTableRowLength);
            }
        }
    }
    const T scale = T(1) / largest;
    for (size_t i = kWaveTableRowLength; i < size_t(kWaveTableLength); ++i)
        table[i] *= scale;
}

// The whole file into the table, only when its size is exactly the table's.
bool ReadCacheFile(void* table, size_t bytes, const CString& path)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
            return false;
        if (file.GetLength() != bytes)
            return false;
        return file.Read(table, UINT(bytes)) == bytes;
    } catch (const CException&) {
        return false;
    }
}

// Writes a temporary file beside the cache file and renames it into place. A file that
// cannot be written is passed over: the computed table serves all the same.
void WriteCacheFile(const void* table, size_t bytes, const CString& path)
{
    std::error_code error;
    const std::filesystem::path target(path.GetString());
    std::filesystem::create_directories(target.parent_path(), error);
    thread_local std::mt19937_64 random{std::random_device{}()};
    const CString temporary(
        crt::Format("%s.%llx.tmp", path.GetString(), (unsigned long long)random()).c_str());
    try {
        CFile file(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(table, UINT(bytes));
        file.Close();
    } catch (const CException&) {
        std::filesystem::remove(temporary.GetString(), error);
        return;
    }
    std::filesystem::rename(temporary.GetString(), target, error);
    if (error)
        std::filesystem::remove(temporary.GetString(), error);
}

// Whether every row begins with the same bits as the first, as every computed table does
// (each row's first entry is a sum of sines at zero). The float saw and triangle read an
// entry and the next one as one pair, and at a row's last entry rely on that.
template <class T> bool RowsBeginAlike(const T* table)
{
    for (int row = 1; row < kWaveTableRows; ++row) {
        if (std::memcmp(table, table + size_t(row) * kWaveTableRowLength, sizeof(T)) != 0)
            return false;
    }
    return true;
}

template <class T> void BuildTable(T* table, WaveShape shape, const CString& path)
{
    const size_t bytes = sizeof(T) * size_t(kWaveTableLength);
    const bool useFiles = !GetNoWaveTableFiles() && !path.IsEmpty();
    if (useFiles && ReadCacheFile(table, bytes, path) && RowsBeginAlike(table))
        return;
    ComputeTable(table, shape);
    if (useFiles)
        WriteCacheFile(table, bytes, path);
}

template <class T> const T* WaveTable(WaveShape shape)
{
    static TableSlot<T> slots[2];
    TableSlot<T>& slot = slots[shape == WaveShape::Saw ? 0 : 1];
    return slot.Get([&] {
        T* table = Allocate<T>(kWaveTableLength + kWaveTableGuardEntries);
        BuildTable(table, shape, GetWaveTableCachePath(shape, sizeof(T) == sizeof(double)));
        table[kWaveTableLength] = table[0];
        return table;
    });
}

} // namespace

const float* GetSineTableFloat()
{
    return SineTable<float>();
}

const double* GetSineTableDouble()
{
    return SineTable<double>();
}

const float* GetSawTableFloat()
{
    return WaveTable<float>(WaveShape::Saw);
}

const double* GetSawTableDouble()
{
    return WaveTable<double>(WaveShape::Saw);
}

const float* GetTriangleTableFloat()
{
    return WaveTable<float>(WaveShape::Triangle);
}

const double* GetTriangleTableDouble()
{
    return WaveTable<double>(WaveShape::Triangle);
}

namespace {

const void* WaveTableOfName(std::string_view n)
{
    constexpr int quarter = kSinePeriod / 4;
    // By length first: the names differ in length but for two pairs.
    switch (n.size()) {
    case 4: return n == "sine" ? GetSineTableFloat() : nullptr;
    case 5: return n == "dsine" ? GetSineTableDouble() : nullptr;
    case 6: return n == "cosine" ? GetSineTableFloat() + quarter : nullptr;
    case 7: return n == "dcosine" ? GetSineTableDouble() + quarter : nullptr;
    case 8:
        if (n == "sawtooth")
            return GetSawTableFloat();
        return n == "triangle" ? GetTriangleTableFloat() : nullptr;
    case 9:
        if (n == "dsawtooth")
            return GetSawTableDouble();
        return n == "dtriangle" ? GetTriangleTableDouble() : nullptr;
    default: return nullptr;
    }
}

} // namespace

const void* GetWaveTableAddress(const CString& name)
{
    // A name counts up to a null character in it, as in a comparison of C strings. No
    // table name holds one, so the whole string is tried first and its C string only
    // where that fails.
    const std::string_view whole(name.GetString(), size_t(name.GetLength()));
    if (const void* table = WaveTableOfName(whole))
        return table;
    const std::string_view text(name.GetString());
    return text.size() == whole.size() ? nullptr : WaveTableOfName(text);
}

CString GetWaveTableName(int id)
{
    switch (id) {
    case 1: return "sine";
    case 2: return "sawtooth";
    case 3: return "triangle";
    default: return CString();
    }
}

void SetNoWaveTableFiles(bool off)
{
    g_noFiles = off;
}

bool GetNoWaveTableFiles()
{
    return g_noFiles;
}

void SetWaveTableCacheFolder(const CString& folder)
{
    std::lock_guard lock(g_folderMutex);
    g_folder = folder;
    g_folderSet = !folder.IsEmpty();
}

CString GetWaveTableCacheFolder()
{
    {
        std::lock_guard lock(g_folderMutex);
        if (g_folderSet)
            return g_folder;
    }
    return GetProductCacheFolder();
}

CString GetWaveTableCachePath(WaveShape shape, bool isDouble)
{
    const CString folder = GetWaveTableCacheFolder();
    if (folder.IsEmpty())
        return CString();
    return CString(crt::Format("%s/wq_%dx%d_%s_%s.dat", folder.GetString(), kWaveTableRows,
                               kWaveTableRowLength, isDouble ? "d" : "f",
                               shape == WaveShape::Saw ? "saw" : "tri")
                       .c_str());
}

void BuildSawTableFloat(float* table, const CString& path)
{
    BuildTable(table, WaveShape::Saw, path);
}

void BuildSawTableDouble(double* table, const CString& path)
{
    BuildTable(table, WaveShape::Saw, path);
}

void BuildTriangleTableFloat(float* table, const CString& path)
{
    BuildTable(table, WaveShape::Triangle, path);
}

void BuildTriangleTableDouble(double* table, const CString& path)
{
    BuildTable(table, WaveShape::Triangle, path);
}
