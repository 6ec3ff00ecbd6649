/*
 * Implements the Ruby objects around pictures and their locked pixels, and the text form in which
 * pictures are marshalled. Each Ruby object points to a small C++ record, and the record holds the
 * picture through a shared pointer, which lets a lock outlive the Bitmap it came from. Pictures
 * come in from a file, from saved text or from C++ code, and all pass through WrapBitmap. Dump and
 * Load must agree on one rule: picture data has an even text length, a pool reference an odd one.
 * Lock finds its class by name, so InitBitmapDataClass has to run before Ruby code can lock a
 * picture.
 */
#include "ruby/classes/RubyBitmapClasses.h"

#include "base/CBitmapPool.h"
#include "base/Files.h"
#include "platform/gdiplus/ImageCodec.h"
#include "platform/win/Crt.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The default unit of width and height: 100 pixels are 12.5 grid units.
constexpr double kPixelsPerGridUnit = 8.0;
// A picture file larger than this is not read (it would be read whole into memory).
constexpr std::streamoff kMaxPictureFileBytes = std::streamoff(256) << 20;

struct BitmapRecord {
    std::shared_ptr<Gdiplus::Bitmap> picture; // null: no picture
};

// The lock of one BitmapData. Locked for reading and writing, so that what fromArray
// writes is in the picture once unlocked, whichever way the library lays out the buffer.
struct BitmapDataRecord {
    std::shared_ptr<Gdiplus::Bitmap> picture;
    // Filled in by LockBits; its buffer address may be used only while locked is true.
    Gdiplus::BitmapData data;
    bool locked = false;

    // May be called more than once: the flag makes a second call do nothing, so an explicit unlock
    // followed by the free function releases the pixels once.
    void Unlock()
    {
        if (locked)
            picture->UnlockBits(&data);
        locked = false;
    }
};

void BitmapFree(void* record)
{
    delete static_cast<BitmapRecord*>(record);
}

void BitmapDataFree(void* record)
{
    auto* lock = static_cast<BitmapDataRecord*>(record);
    if (lock)
        lock->Unlock(); // the picture is still there: this record shares it
    delete lock;
}

// No mark function is needed, since the records hold no Ruby values. The free functions do not
// call into Ruby, which is what RUBY_TYPED_FREE_IMMEDIATELY requires.
const rb_data_type_t kBitmapType = {
    "Bitmap", {nullptr, BitmapFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};
const rb_data_type_t kBitmapDataType = {
    "BitmapData", {nullptr, BitmapDataFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

// Raises a Ruby TypeError when self is of another type, so callers can use the reference without a
// check of their own. The picture inside may still be null.
BitmapRecord& RecordOf(VALUE self)
{
    return *static_cast<BitmapRecord*>(rb_check_typeddata(self, &kBitmapType));
}

BitmapDataRecord& LockOf(VALUE self)
{
    return *static_cast<BitmapDataRecord*>(rb_check_typeddata(self, &kBitmapDataType));
}

// Takes over the picture. The object always gets a record, even when there is no picture or the
// picture has no native handle, because RecordOf dereferences it unchecked.
VALUE WrapBitmap(VALUE klass, std::unique_ptr<Gdiplus::Bitmap> picture)
{
    const VALUE object = TypedData_Wrap_Struct(klass, &kBitmapType, nullptr);
    auto* record = new BitmapRecord;
    if (picture && picture->Native())
        record->picture = std::move(picture);
    DATA_PTR(object) = record;
    return object;
}

VALUE BitmapClass()
{
    return rb_path2class("Bitmap");
}

CBitmapPool& CurrentPool()
{
    return GetRubyHost().CurrentBitmapPool();
}

std::unique_ptr<Gdiplus::Bitmap> FullCopy(const Gdiplus::Bitmap& picture)
{
    return std::unique_ptr<Gdiplus::Bitmap>(RubyBitmapCopy(picture));
}

// Opens the file at its end so that the first position read is its size, then goes back to the
// start and reads it in one go. Null stands for every failure, and WrapBitmap turns that into a
// Bitmap without a picture.
std::unique_ptr<Gdiplus::Bitmap> PictureFromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    // Covers an empty file as well as a failed tellg, which gives -1. A file of exactly 256 MiB is
    // still read.
    if (size <= 0 || size > kMaxPictureFileBytes)
        return nullptr;
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return nullptr;
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
}

// (path): a path of any length, in the Windows-1252 text of Ruby code.
VALUE BitmapNew(VALUE klass, VALUE path)
{
    // Raises for anything but a String; the RSTRING macros below are valid for Strings only.
    Check_Type(path, T_STRING);
    const CString text(RSTRING_PTR(path), int(RSTRING_LEN(path)));
    return WrapBitmap(klass, PictureFromFile(NativePath(text)));
}

VALUE WidthPixels(VALUE self)
{
    const auto& picture = RecordOf(self).picture;
    return UINT2NUM(picture ? picture->GetWidth() : 0);
}

VALUE HeightPixels(VALUE self)
{
    const auto& picture = RecordOf(self).picture;
    return UINT2NUM(picture ? picture->GetHeight() : 0);
}

// No argument: grid units of 8 pixels; a number above 0: units of that many pixels;
// anything else: pixels.
double InUnits(UINT pixels, int argc, VALUE* argv)
{
    // For 100 pixels: no argument gives 100 / 8 = 12.5, an argument of 20 gives 5, and 0 or a
    // negative number gives 100.
    double step = kPixelsPerGridUnit;
    if (argc >= 1) {
        const double given = RubyToDouble(argv[0]);
        step = given > 0 ? given : 1.0;
    }
    return double(pixels) / step;
}

VALUE Width(int argc, VALUE* argv, VALUE self)
{
    // Without a picture the size is 0 in whatever unit is asked for.
    const auto& picture = RecordOf(self).picture;
    return DBL2NUM(InUnits(picture ? picture->GetWidth() : 0, argc, argv));
}

VALUE Height(int argc, VALUE* argv, VALUE self)
{
    const auto& picture = RecordOf(self).picture;
    return DBL2NUM(InUnits(picture ? picture->GetHeight() : 0, argc, argv));
}

// A BitmapData of the whole picture; a refused lock (no picture, locked already) gives
// one that holds nothing.
VALUE Lock(VALUE self)
{
    const BitmapRecord& record = RecordOf(self);
    const VALUE object = TypedData_Wrap_Struct(rb_path2class("BitmapData"), &kBitmapDataType, nullptr);
    // The record belongs to the object before the lock is tried, so a lock that succeeds is always
    // one the free function can end.
    auto* lock = new BitmapDataRecord;
    DATA_PTR(object) = lock;
    if (const auto& picture = record.picture) {
        lock->picture = picture;
        const Gdiplus::Rect all(0, 0, INT(picture->GetWidth()), INT(picture->GetHeight()));
        // The picture's own pixel format is asked for, so the layout that Ruby code sees differs
        // from picture to picture.
        lock->locked = picture->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                                         picture->GetPixelFormat(), &lock->data) == Gdiplus::Ok;
    }
    return object;
}

// (data): ends the lock of a BitmapData of this picture; anything else of ours is left
// alone.
VALUE Unlock(VALUE self, VALUE data)
{
    // Only a value that wraps no C data raises; a wrapped object of another class falls through to
    // the nil below.
    if (!RB_TYPE_P(data, T_DATA))
        rb_raise(rb_eTypeError, "wrong argument type %s (expected a wrapped object)", rb_obj_classname(data));
    const BitmapRecord& record = RecordOf(self);
    if (!RubyIsClass(data, "BitmapData") || !rb_typeddata_is_kind_of(data, &kBitmapDataType))
        return Qnil;
    BitmapDataRecord& lock = LockOf(data);
    // Compares the shared picture, not the Ruby objects, so a lock taken on another Bitmap stays
    // in force. The null test keeps a Bitmap without a picture from matching a lock that has none.
    if (record.picture && lock.picture == record.picture)
        lock.Unlock();
    return Qnil;
}

// Marshal passes a depth argument, which is ignored. A reference into the current pool is
// preferred where the host allows one and the pool holds an equal picture; otherwise the picture
// itself is written as PNG in hex.
VALUE Dump(int, VALUE*, VALUE self)
{
    const auto& picture = RecordOf(self).picture;
    if (!picture)
        return RubyStringFromText("");
    if (GetRubyHost().CurrentAllowsBitmapPoolReferences()) {
        const int index = CurrentPool().FindEqualBitmap(picture.get());
        if (index >= 0)
            return RubyStringFromText(BitmapPoolReferenceText(index));
    }
    Gdiplus::Guid png{};
    std::vector<BYTE> bytes;
    // Without a PNG encoder the byte list stays empty, and so does the text.
    if (GetEncoderClsid(u"image/png", &png) >= 0)
        picture->Save(bytes, png);
    return RubyStringFromText(BitmapBytesToHexText(bytes));
}

// The reverse of Dump. A reference that leads to no pooled picture gives nil, while hex text
// always gives a Bitmap, if need be one without a picture.
VALUE Load(VALUE klass, VALUE text)
{
    Check_Type(text, T_STRING);
    const std::string_view saved(RSTRING_PTR(text), size_t(RSTRING_LEN(text)));
    if (saved.empty())
        return Qnil;
    // Hex takes two characters a byte and is therefore even; BitmapPoolReferenceText pads its
    // result to an odd length so that this test can tell the two apart.
    if (saved.size() % 2 == 1) {
        const int index = BitmapPoolReferenceIndex(saved);
        Gdiplus::Bitmap* pooled = index >= 0 ? CurrentPool().GetGdiBitmapAt(index) : nullptr;
        // The pool keeps its picture; the new object gets a copy, so drawing into or locking one
        // does not touch the other.
        return pooled ? WrapBitmap(klass, FullCopy(*pooled)) : Qnil;
    }
    const std::vector<uint8_t> bytes = BitmapHexTextToBytes(saved);
    return WrapBitmap(klass, std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size())));
}

// --- BitmapData

VALUE DataWidth(VALUE self)
{
    return UINT2NUM(LockOf(self).data.Width);
}

VALUE DataHeight(VALUE self)
{
    return UINT2NUM(LockOf(self).data.Height);
}

// Counts bytes, not bits: a stride of 400 over a width of 100 gives 4. The width test also
// prevents a division by zero.
VALUE Bpp(VALUE self)
{
    const BitmapDataRecord& lock = LockOf(self);
    if (!lock.locked || lock.data.Width == 0)
        return INT2FIX(0);
    return INT2NUM(lock.data.Stride / INT(lock.data.Width));
}

// The buffer's address as an integer. It goes stale as soon as the lock ends, and 0 is returned
// from then on.
VALUE Pixels(VALUE self)
{
    const BitmapDataRecord& lock = LockOf(self);
    return ULL2NUM(lock.locked ? uintptr_t(lock.data.Scan0) : 0);
}

// The bytes of the buffer, 0 when there is none to read.
long BufferBytes(const BitmapDataRecord& lock)
{
    if (!lock.locked || !lock.data.Scan0)
        return 0;
    // Multiplied in 64 bits. The stride is the full length of a row including padding, so 400 by
    // 300 rows gives 120000 bytes. A bottom-up buffer has a negative stride and counts as 0.
    const long long bytes = (long long)lock.data.Stride * (long long)lock.data.Height;
    return bytes > 0 ? long(bytes) : 0;
}

VALUE ToArray(VALUE self)
{
    const BitmapDataRecord& lock = LockOf(self);
    const long n = BufferBytes(lock);
    const VALUE list = rb_ary_new_capa(n);
    // With n at 0 this pointer is never read, so it does not matter what it holds.
    const auto* bytes = static_cast<const uint8_t*>(lock.data.Scan0);
    for (long i = 0; i < n; ++i)
        rb_ary_push(list, INT2FIX(bytes[i]));
    return list;
}

// The first entries, as many as the buffer holds; each through Ruby's strict integer
// conversion, its low 8 bits kept.
VALUE FromArray(VALUE self, VALUE list)
{
    if (!RB_TYPE_P(list, T_ARRAY))
        return Qnil;
    BitmapDataRecord& lock = LockOf(self);
    // Surplus entries are ignored, and a shorter list leaves the rest of the buffer as it was.
    const long n = std::min(RARRAY_LEN(list), BufferBytes(lock));
    for (long i = 0; i < n; ++i) {
        // Wraps instead of clamping: 300 is stored as 44 and -1 as 255.
        const uint8_t byte = uint8_t(NUM2LL(RARRAY_AREF(list, i)) & 0xFF);
        if (!lock.locked) // a conversion above may run Ruby code that ends the lock
            break;
        static_cast<uint8_t*>(lock.data.Scan0)[i] = byte;
    }
    return Qnil;
}

// A digit's value; any other character counts as 0.
int HexDigit(char c)
{
    const int value = crt::HexDigitValue(c);
    return value < 0 ? 0 : value;
}

} // namespace

Gdiplus::Bitmap* RubyBitmapOf(VALUE value)
{
    // Immediate values such as nil or small integers have no heap object to inspect, so they are
    // ruled out before the class and type tests.
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "Bitmap") || !rb_typeddata_is_kind_of(value, &kBitmapType))
        return nullptr;
    // The result is still owned by the Ruby object; a caller that needs it for longer has to copy
    // it or keep the object alive.
    const auto* record = static_cast<const BitmapRecord*>(DATA_PTR(value));
    return record ? record->picture.get() : nullptr;
}

// Ownership passes in at once: a picture without a native handle is deleted here, and the caller
// must not use the pointer again.
VALUE RubyBitmapFromImage(Gdiplus::Bitmap* picture)
{
    return WrapBitmap(BitmapClass(), std::unique_ptr<Gdiplus::Bitmap>(picture));
}

Gdiplus::Bitmap* RubyBitmapCopy(const Gdiplus::Bitmap& picture)
{
    return picture.Clone(Gdiplus::Rect(0, 0, INT(picture.GetWidth()), INT(picture.GetHeight())),
                         Gdiplus::PixelFormatDontCare);
}

// The high half of the byte comes first: 0x1F becomes "1f".
std::string BitmapBytesToHexText(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

std::vector<uint8_t> BitmapHexTextToBytes(std::string_view text)
{
    // Integer division drops a last unpaired character: five characters give two bytes.
    std::vector<uint8_t> bytes(text.size() / 2);
    // A bad character spoils only its own half of the byte: "1f" gives 0x1F and "1g" gives 0x10.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
    return bytes;
}

// Position 7 gives "007", three characters; position 12 gives "0012" and a blank, five characters.
// Load relies on that odd length.
std::string BitmapPoolReferenceText(int index)
{
    const std::string digits = crt::Format("%d", index);
    return "00" + digits + (digits.size() % 2 == 0 ? " " : "");
}

int BitmapPoolReferenceIndex(std::string_view text)
{
    if (text.size() < 2)
        return -1;
    // Skips the two leading characters without looking at them. The copy gives atol the
    // terminating zero that a string_view lacks, and atol stops at the padding blank, so "0012 "
    // gives 12.
    const std::string rest(text.substr(2));
    const long index = crt::atol(rest.c_str());
    return index >= 0 && index <= INT32_MAX ? int(index) : -1;
}

void InitBitmapDataClass()
{
    const VALUE klass = rb_define_class("BitmapData", rb_cObject);
    // With neither allocate nor new, Ruby code gets a BitmapData only from Bitmap's lock, so
    // LockOf always finds a record.
    rb_undef_alloc_func(klass);
    rb_undef_method(CLASS_OF(klass), "new");
    rb_define_method(klass, "width", RUBY_METHOD_FUNC(DataWidth), 0);
    rb_define_method(klass, "height", RUBY_METHOD_FUNC(DataHeight), 0);
    rb_define_method(klass, "bpp", RUBY_METHOD_FUNC(Bpp), 0);
    rb_define_method(klass, "pixels", RUBY_METHOD_FUNC(Pixels), 0);
    rb_define_method(klass, "toArray", RUBY_METHOD_FUNC(ToArray), 0);
    rb_define_method(klass, "fromArray", RUBY_METHOD_FUNC(FromArray), 1);
}

void InitBitmapClass()
{
    const VALUE klass = rb_define_class("Bitmap", rb_cObject);
    // Without an allocation function an object cannot be made by allocate, dup or clone; the
    // singleton new below builds it complete, record included.
    rb_undef_alloc_func(klass);
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(BitmapNew), 1);
    rb_define_method(klass, "widthPixels", RUBY_METHOD_FUNC(WidthPixels), 0);
    rb_define_method(klass, "heightPixels", RUBY_METHOD_FUNC(HeightPixels), 0);
    rb_define_method(klass, "width", RUBY_METHOD_FUNC(Width), -1);
    rb_define_method(klass, "height", RUBY_METHOD_FUNC(Height), -1);
    rb_define_method(klass, "lock", RUBY_METHOD_FUNC(Lock), 0);
    rb_define_method(klass, "unlock", RUBY_METHOD_FUNC(Unlock), 1);
    // These two names are the hooks Marshal calls to save and restore an object.
    rb_define_method(klass, "_dump", RUBY_METHOD_FUNC(Dump), -1);
    rb_define_singleton_method(klass, "_load", RUBY_METHOD_FUNC(Load), 1);
}
