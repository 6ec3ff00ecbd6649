/*
 * Lets scripts read and write typed registry values. An object stores a root name and a sub-key as
 * text rather than an open handle, and each read or write opens the key again through OpenKey.
 * SetKey alone changes where an object points, for both new and setKey. Reads do not create keys
 * and return the script's default when the key cannot be opened; writes share WriteValue and
 * answer true or false. An empty value name gives nil from a read and false from a write.
 */
#include "ruby/classes/RubyRegistryClass.h"

#include "base/CRegistryKey.h"
#include "base/ModulePath.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <cctype>
#include <string_view>

namespace {

constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";

// An empty subKey means the root level itself, which is where a fresh object points.
struct RegistryData {
    std::string root = kCurrentUser;
    std::string subKey;
};

void RegistryFree(void* pointer)
{
    delete static_cast<RegistryData*>(pointer);
}

const rb_data_type_t kRegistryType = {
    "Registry", {nullptr, RegistryFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

RegistryData& DataOf(VALUE self)
{
    return *static_cast<RegistryData*>(rb_check_typeddata(self, &kRegistryType));
}

// The casts to unsigned char are needed because std::isspace is undefined for negative values,
// which bytes above 127 can be.
std::string Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// The root names a script may give; the last is refused as a root, as the store refuses it.
bool IsAcceptedRoot(const std::string& name)
{
    // The comparison is exact and case-sensitive. A name that fails it is no error in SetKey,
    // which then takes the whole text as a sub-key.
    static constexpr const char* kRoots[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                             "HKEY_CLASSES_ROOT"};
    for (const char* root : kRoots)
        if (name == root)
            return true;
    return false;
}

CString ToCString(const std::string& text)
{
    return CString(text.c_str(), int(text.size()));
}

// The key the object names, opened in its subtree. A script's root always exists, so
// writes to the root itself create it.
bool OpenKey(const RegistryData& data, CRegistryKey& key, bool create, bool readOnly)
{
    // The hive is the current user's whatever root the object names; data.root is just one level
    // of the path.
    key.SetRoot(HKEY_CURRENT_USER);
    return key.Open(ToCString(RubyRegistryPath(data.root, data.subKey)), create, readOnly);
}

bool SetKey(RegistryData& data, const std::string& text, bool create)
{
    if (text.empty())
        return false;
    const size_t slash = text.find('\\');
    // Without a backslash, slash is npos and head is the whole text. Only head is trimmed: "
    // HKEY_USERS \App" names a root, while spaces in the sub-key are kept.
    const std::string head = Trimmed(std::string_view(text).substr(0, slash));
    const std::string rest = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    std::string root = data.root;
    std::string subKey = text;
    const bool rootSet = IsAcceptedRoot(head);
    // "HKEY_USERS\App\Main" gives the root HKEY_USERS and the sub-key App\Main. "App\Main" names
    // no root, so the object's root stays and the whole text is the sub-key; it replaces the
    // current sub-key and is not appended to it.
    if (rootSet) {
        root = head;
        subKey = rest;
    }
    // Reached just for a root with nothing after it, since without a root subKey is the whole
    // non-empty text. Nothing is opened, so the root level need not exist yet.
    if (subKey.empty()) {
        data.root = root;
        return rootSet;
    }
    // Tried on a copy, so a key that cannot be opened leaves the object pointing where it did.
    RegistryData candidate{root, subKey};
    CRegistryKey key;
    if (!OpenKey(candidate, key, create, false))
        return false;
    data = candidate;
    return true;
}

VALUE RegistryAllocate(VALUE klass)
{
    return TypedData_Wrap_Struct(klass, &kRegistryType, new RegistryData);
}

// Takes the place of Ruby's own new so that it can return nil when the key cannot be opened;
// initialize is therefore not called. No argument or empty text gives an object at the default
// root. Only true itself, not another truthy value, asks for the key to be created.
VALUE RegistryNew(int argc, VALUE* argv, VALUE klass)
{
    VALUE object = RegistryAllocate(klass);
    const std::string key = argc >= 1 ? RubyToText(argv[0]) : std::string();
    const bool create = argc >= 2 && argv[1] == Qtrue;
    if (!key.empty() && !SetKey(DataOf(object), key, create))
        return Qnil;
    return object;
}

VALUE RegistrySetKey(int argc, VALUE* argv, VALUE self)
{
    RegistryData& data = DataOf(self);
    const std::string key = argc >= 1 ? RubyToText(argv[0]) : std::string();
    return SetKey(data, key, argc >= 2 && argv[1] == Qtrue) ? Qtrue : Qfalse;
}

// name [, default]: the value name and whether a default was given.
struct ReadArguments {
    CString name;
    VALUE fallback;
};

// The arity check raises ArgumentError before argv[0] is touched. A missing default becomes nil,
// so the read methods cannot tell it from a nil that was passed.
ReadArguments ReadArgumentsOf(int argc, VALUE* argv)
{
    rb_check_arity(argc, 1, 2);
    const std::string name = RubyToText(argv[0]);
    return {ToCString(name), argc >= 2 ? argv[1] : Qnil};
}

VALUE ReadBool(int argc, VALUE* argv, VALUE self)
{
    const ReadArguments args = ReadArgumentsOf(argc, argv);
    if (args.name.IsEmpty())
        return Qnil;
    CRegistryKey key;
    const bool fallback = args.fallback == Qtrue;
    // The value type is asked first because ReadBinaryInt is given 0 as its default: without this
    // test a missing value would read as false even when the script's default is true.
    if (!OpenKey(DataOf(self), key, false, true) || key.GetValueType(args.name) == 0)
        return fallback ? Qtrue : Qfalse;
    return key.ReadBinaryInt(args.name, 0) != 0 ? Qtrue : Qfalse;
}

VALUE ReadInt(int argc, VALUE* argv, VALUE self)
{
    const ReadArguments args = ReadArgumentsOf(argc, argv);
    if (args.name.IsEmpty())
        return Qnil;
    const int32_t fallback = RubyToInt(args.fallback);
    CRegistryKey key;
    if (!OpenKey(DataOf(self), key, false, true))
        return INT2NUM(fallback);
    return INT2NUM(key.ReadBinaryInt(args.name, fallback));
}

VALUE ReadFloat(int argc, VALUE* argv, VALUE self)
{
    const ReadArguments args = ReadArgumentsOf(argc, argv);
    if (args.name.IsEmpty())
        return Qnil;
    const double fallback = RubyToScaledFloat(args.fallback, 1.0f);
    CRegistryKey key;
    if (!OpenKey(DataOf(self), key, false, true))
        return DBL2NUM(fallback);
    return DBL2NUM(key.ReadDouble(args.name, fallback));
}

VALUE ReadString(int argc, VALUE* argv, VALUE self)
{
    const ReadArguments args = ReadArgumentsOf(argc, argv);
    if (args.name.IsEmpty())
        return Qnil;
    const CString fallback = ToCString(RubyToText(args.fallback));
    CRegistryKey key;
    const CString text = OpenKey(DataOf(self), key, false, true) ? key.ReadString(args.name, fallback) : fallback;
    return RubyStringFromBytes(text.GetString(), text.GetLength());
}

// The callers convert the Ruby value before calling this, so a conversion that raises does so
// before a key is opened or created.
template <class Write>
VALUE WriteValue(VALUE self, VALUE name, Write write)
{
    const std::string valueName = RubyToText(name);
    if (valueName.empty())
        return Qfalse;
    const RegistryData& data = DataOf(self);
    CRegistryKey key;
    // Creates only at root level. A sub-key was already opened by SetKey; if it has been deleted
    // since, the write answers false and does not bring it back.
    if (!OpenKey(data, key, data.subKey.empty(), false))
        return Qfalse;
    return write(key, ToCString(valueName)) ? Qtrue : Qfalse;
}

VALUE WriteBool(VALUE self, VALUE name, VALUE value)
{
    // Shares the integer form of writeInt: true reads back as 1 through readInt, and any non-zero
    // integer reads as true through readBool.
    const int32_t stored = value == Qtrue ? 1 : 0;
    return WriteValue(self, name, [&](CRegistryKey& key, const CString& n) { return key.WriteBinaryInt(n, stored); });
}

VALUE WriteInt(VALUE self, VALUE name, VALUE value)
{
    const int32_t stored = RubyToInt(value);
    return WriteValue(self, name, [&](CRegistryKey& key, const CString& n) { return key.WriteBinaryInt(n, stored); });
}

VALUE WriteFloat(VALUE self, VALUE name, VALUE value)
{
    const double stored = double(RubyToScaledFloat(value, 1.0f));
    return WriteValue(self, name, [&](CRegistryKey& key, const CString& n) { return key.WriteDouble(n, stored); });
}

VALUE WriteString(VALUE self, VALUE name, VALUE value)
{
    const CString stored = ToCString(RubyToText(value));
    return WriteValue(self, name, [&](CRegistryKey& key, const CString& n) { return key.WriteString(n, stored); });
}

} // namespace

// HKEY_USERS with App\Main gives <product key>\Ruby\HKEY_USERS\App\Main. An empty sub-key adds no
// trailing backslash.
std::string RubyRegistryPath(const std::string& rootName, const std::string& subKey)
{
    std::string path = std::string(GetProductKeyPath()) + "\\Ruby\\" + rootName;
    if (!subKey.empty())
        path += "\\" + subKey;
    return path;
}

void InitRegistryClass()
{
    VALUE registry = rb_define_class("Registry", rb_cObject);
    // Makes allocate and dup raise TypeError, which leaves RegistryNew as the way to get an
    // object, so DataOf does not meet one without its data.
    rb_undef_alloc_func(registry);
    rb_define_singleton_method(registry, "new", RUBY_METHOD_FUNC(RegistryNew), -1);
    rb_define_method(registry, "setKey", RUBY_METHOD_FUNC(RegistrySetKey), -1);
    rb_define_method(registry, "readBool", RUBY_METHOD_FUNC(ReadBool), -1);
    rb_define_method(registry, "readInt", RUBY_METHOD_FUNC(ReadInt), -1);
    rb_define_method(registry, "readFloat", RUBY_METHOD_FUNC(ReadFloat), -1);
    rb_define_method(registry, "readString", RUBY_METHOD_FUNC(ReadString), -1);
    rb_define_method(registry, "writeBool", RUBY_METHOD_FUNC(WriteBool), 2);
    rb_define_method(registry, "writeInt", RUBY_METHOD_FUNC(WriteInt), 2);
    rb_define_method(registry, "writeFloat", RUBY_METHOD_FUNC(WriteFloat), 2);
    rb_define_method(registry, "writeString", RUBY_METHOD_FUNC(WriteString), 2);
}
