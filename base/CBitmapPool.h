#pragma once
// The bitmaps of a schematic, shared: identical images are kept once and each counts
// its users. The pool is saved with the schematic as a list of PNG images that
// components refer to by position:
//   int32 count, then per entry a uint32 length and that many bytes of a PNG file
//   (length 0: an entry without image).
// An entry without image keeps its position as an empty slot, so the entries after it
// keep theirs. Changed on the UI thread only; it has no lock of its own.
#include "base/CLMBitmap.h"

#include "platform/mfc/CArchive.h"

#include <vector>

class CBitmapPool {
public:
    // The position saved for a bitmap that is not in the pool.
    static constexpr int kNone = -1;

    CBitmapPool() = default;
    ~CBitmapPool();
    CBitmapPool(const CBitmapPool&) = delete;
    CBitmapPool& operator=(const CBitmapPool&) = delete;

    // The pooled bitmap to use, with one more user: an equal pooled one (and bitmap is
    // deleted) or bitmap itself, appended. Null for null.
    CLMBitmap* Add(CLMBitmap* bitmap);
    // Null when the file is not there.
    CLMBitmap* AddFromFile(const CString& path);
    // The bitmap at a position with one more user; null outside the list or for an
    // empty slot.
    CLMBitmap* GetAt(int index);
    Gdiplus::Bitmap* GetGdiBitmapAt(int index) const;
    // kNone for a bitmap that is not pooled.
    int IndexOf(const CLMBitmap* bitmap) const;
    // The position of the first pooled bitmap that looks like image; -1 for none.
    int FindEqualBitmap(Gdiplus::Bitmap* image) const;
    // One user fewer. At none left, the bitmap is deleted in the plug-in run modes (1 to
    // 3) and when the device switch is set; elsewhere it stays, unused, at its position,
    // so a component put back into the schematic finds it again. False when the bitmap
    // is not pooled or still has users.
    bool ReleaseBitmap(CLMBitmap* bitmap);
    // Takes every unused bitmap and empty slot out of the list (deleting the bitmaps when
    // deleteThem).
    void PurgeUnused(bool deleteThem);
    // For an export save: keeps a copy of the list, then takes out the unused entries.
    void DropUnused();
    void RestoreFromBackup();
    void DeleteAll();

    void Save(CArchive& ar) const;
    // Appends the saved entries; a short or damaged archive throws its end-of-file
    // exception with the entries read so far kept.
    void Load(CArchive& ar);

    int GetCount() const { return int(m_list.size()); }

private:
    static bool IsUnused(const CLMBitmap* bitmap) { return !bitmap || bitmap->GetUseCount() == 0; }
    void Remove(const CLMBitmap* bitmap);

    std::vector<CLMBitmap*> m_list;   // owned; null for an empty slot
    std::vector<CLMBitmap*> m_backup; // not owned
};

// The pool of components that have no engine; made on first use, destroyed at exit.
CBitmapPool& GetProcessBitmapPool();
