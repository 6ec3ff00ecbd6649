/*
 * Holds the bitmap list and keeps it consistent with the positions a saved schematic refers to.
 * Add, AddFromFile and GetAt each give out one use, which ReleaseBitmap takes back. Save writes
 * the list in order and Load appends it in the same order, with null slots standing in for entries
 * without image. DropUnused and RestoreFromBackup work as a pair around an export save.
 */
#include "base/CBitmapPool.h"

#include "base/BitmapEquality.h"
#include "base/Files.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"

#include <algorithm>
#include <memory>

using namespace Gdiplus;

CBitmapPool::~CBitmapPool()
{
    DeleteAll();
}

CLMBitmap* CBitmapPool::Add(CLMBitmap* bitmap)
{
    if (!bitmap)
        return nullptr;
    // The argument may be deleted here, so a caller must go on with the returned pointer only.
    for (CLMBitmap* pooled : m_list)
        if (pooled && pooled != bitmap && pooled->IsEqual(*bitmap)) {
            delete bitmap;
            pooled->AddUse();
            return pooled;
        }
    // Adding a bitmap that is already listed only raises its use count.
    if (std::find(m_list.begin(), m_list.end(), bitmap) == m_list.end())
        m_list.push_back(bitmap);
    bitmap->AddUse();
    return bitmap;
}

CLMBitmap* CBitmapPool::AddFromFile(const CString& path)
{
    return FileExists(path) ? Add(new CLMBitmap(path)) : nullptr;
}

CLMBitmap* CBitmapPool::GetAt(int index)
{
    // The cast turns a negative index into a huge one, so one comparison covers both ends: -1
    // becomes 4294967295.
    if (unsigned(index) >= m_list.size() || !m_list[size_t(index)])
        return nullptr;
    m_list[size_t(index)]->AddUse();
    return m_list[size_t(index)];
}

Bitmap* CBitmapPool::GetGdiBitmapAt(int index) const
{
    if (unsigned(index) >= m_list.size() || !m_list[size_t(index)])
        return nullptr;
    return m_list[size_t(index)]->GetDrawingImage();
}

int CBitmapPool::IndexOf(const CLMBitmap* bitmap) const
{
    auto it = bitmap ? std::find(m_list.begin(), m_list.end(), bitmap) : m_list.end();
    return it == m_list.end() ? kNone : int(it - m_list.begin());
}

int CBitmapPool::FindEqualBitmap(Bitmap* image) const
{
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i] && m_list[i]->GetDrawingImage() &&
            BitmapsEqual(m_list[i]->GetDrawingImage(), image))
            return int(i);
    return -1;
}

void CBitmapPool::Remove(const CLMBitmap* bitmap)
{
    m_list.erase(std::remove(m_list.begin(), m_list.end(), bitmap), m_list.end());
}

bool CBitmapPool::ReleaseBitmap(CLMBitmap* bitmap)
{
    // IndexOf compares pointers without following them, so the count is lowered only for a bitmap
    // the pool holds.
    if (!bitmap || IndexOf(bitmap) == kNone || bitmap->ReleaseUse() != 0)
        return false;
    const int32_t mode = GetRunMode();
    const bool plugin = mode >= kRunModeExecutable && mode <= kRunModeVst3;
    if (plugin || GetDeviceSwitch() != 0) {
        // Erasing moves the later entries down by one position.
        Remove(bitmap);
        delete bitmap;
    }
    return true;
}

void CBitmapPool::PurgeUnused(bool deleteThem)
{
    std::vector<CLMBitmap*> kept, dropped;
    for (CLMBitmap* bitmap : m_list)
        (IsUnused(bitmap) ? dropped : kept).push_back(bitmap);
    m_list = std::move(kept);
    if (!deleteThem)
        return;
    // A pointer listed twice must be deleted once, hence the sort and unique.
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (CLMBitmap* bitmap : dropped)
        delete bitmap;
}

void CBitmapPool::DropUnused()
{
    // The backup holds the same pointers, so the purge must not delete them.
    m_backup = m_list;
    PurgeUnused(false);
}

void CBitmapPool::RestoreFromBackup()
{
    m_list = m_backup;
}

void CBitmapPool::DeleteAll()
{
    std::vector<CLMBitmap*> owned = std::move(m_list);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    m_list.clear();
    std::sort(owned.begin(), owned.end());
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    for (CLMBitmap* bitmap : owned)
        delete bitmap;
}

void CBitmapPool::Save(CArchive& ar) const
{
    ar << INT(m_list.size());
    for (const CLMBitmap* bitmap : m_list) {
        std::vector<BYTE> png;
        // An unused bitmap is written as length 0, not skipped: three entries with the middle one
        // unused give count 3 and lengths n, 0, m.
        if (bitmap && bitmap->GetDrawingImage() && bitmap->GetStoredImage() &&
            bitmap->GetUseCount() > 0)
            png = EncodePng(*bitmap->GetStoredImage());
        ar << UINT(png.size());
        if (!png.empty())
            ar.Write(png.data(), UINT(png.size()));
    }
}

void CBitmapPool::Load(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    // A negative count is a damaged pool, not an empty one: what follows would be read
    // from the wrong place.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // Each entry takes at least its 4-byte length, which bounds a believable count before the loop
    // starts.
    ar.CheckCountFits(ULONGLONG(count), sizeof(UINT));
    for (INT i = 0; i < count; ++i) {
        UINT length = 0;
        ar >> length;
        if (length == 0) {
            m_list.push_back(nullptr);
            continue;
        }
        ar.CheckCountFits(length, 1);
        std::vector<BYTE> png(length);
        ar.Read(png.data(), length);
        std::unique_ptr<Bitmap> stored(Bitmap::FromMemory(png.data(), png.size()));
        // An image that does not decode still takes its position.
        m_list.push_back(CLMBitmap::FromStored(std::move(stored)).release());
    }
}

CBitmapPool& GetProcessBitmapPool()
{
    static CBitmapPool pool;
    return pool;
}
