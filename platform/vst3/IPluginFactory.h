/*
 * Gets a host from a loaded library to a live object. The host looks up the exported functions by
 * name, obtains the factory, reads the class records by index, and passes a chosen record's cid to
 * createInstance. The new object is then set up with initialize and shut down with terminate
 * before its last release. The factory interfaces form a chain, each adding a richer class record,
 * so a host can fall back to an older one.
 */
#pragma once
// What a plug-in library exports: its factory, the records that describe it and its
// classes, and the initialisation interface every created object has.
#include "platform/vst3/FUnknown.h"

namespace vst3 {

class IPluginBase : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

    // context is the host's (IHostApplication and others through queryInterface).
    virtual tresult initialize(FUnknown* context) = 0;
    // Called while references may still exist, so it is the place to let go of the host context
    // and other objects; the destructor runs only at the last release.
    virtual tresult terminate() = 0;

protected:
    ~IPluginBase() = default;
};

// Fixed-size record filled in by getFactoryInfo. Longer texts must be cut to fit, with room left
// for the terminating zero.
struct PFactoryInfo {
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4,
    };
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kURLSize = 256;
    static constexpr size_t kEmailSize = 128;

    char vendor[kNameSize];
    char url[kURLSize];
    char email[kEmailSize];
    int32 flags;
};

// The class category of an audio processing component.
constexpr const char* kVstAudioEffectClass = "Audio Module Class";
constexpr const char* kVstComponentControllerClass = "Component Controller Class";

struct PClassInfo {
    // The largest int32, meaning no practical limit on the number of instances.
    enum ClassCardinality : int32 { kManyInstances = 0x7FFFFFFF };
    static constexpr size_t kCategorySize = 32;
    static constexpr size_t kNameSize = 64;

    // Sixteen raw bytes that may include zeros and have no terminator. Compare them with SameUid,
    // never with string functions.
    TUID cid;
    int32 cardinality;
    char category[kCategorySize];
    char name[kNameSize];
};

// Begins with the same fields at the same offsets as PClassInfo, whose 116 bytes end where
// classFlags starts.
struct PClassInfo2 {
    static constexpr size_t kVendorSize = 64;
    static constexpr size_t kVersionSize = 64;
    static constexpr size_t kSubCategoriesSize = 128;

    TUID cid;
    int32 cardinality;
    char category[PClassInfo::kCategorySize];
    char name[PClassInfo::kNameSize];
    uint32 classFlags;
    char subCategories[kSubCategoriesSize];
    char vendor[kVendorSize];
    char version[kVersionSize];
    char sdkVersion[kVersionSize];
};

// Only name, vendor and the two versions are wide here; category and subCategories remain char.
// The size constants count characters, so a 64-character name takes 128 bytes.
struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char category[PClassInfo::kCategorySize];
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char subCategories[PClassInfo2::kSubCategoriesSize];
    char16 vendor[PClassInfo2::kVendorSize];
    char16 version[PClassInfo2::kVersionSize];
    char16 sdkVersion[PClassInfo2::kVersionSize];
};

class IPluginFactory : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    // Valid indices run from 0 to countClasses() - 1.
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    // cid and interfaceId point to 16-byte ids.
    virtual tresult createInstance(FIDString cid, FIDString interfaceId, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    using Base = IPluginFactory;
    static constexpr Uid iid = MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

// Its Base chain runs through IPluginFactory2 and IPluginFactory to FUnknown, so a ComObject that
// lists just this interface answers all four ids.
class IPluginFactory3 : public IPluginFactory2 {
public:
    using Base = IPluginFactory2;
    static constexpr Uid iid = MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

    virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

// The library's exported entry points, looked up by these names.
using ModuleEntryFunction = bool (*)(void* libraryHandle);
using ModuleExitFunction = bool (*)();
using GetPluginFactoryFunction = IPluginFactory* (*)();
// The host calls ModuleEntry before it asks for the factory, and ModuleExit after it has released
// everything the library made, just before unloading.
constexpr const char* kModuleEntryName = "ModuleEntry";
constexpr const char* kModuleExitName = "ModuleExit";
constexpr const char* kGetPluginFactoryName = "GetPluginFactory";

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
// The four wide texts add 4 * 64 = 256 bytes to PClassInfo2's 440, which gives 696.
static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, sdkVersion) == 568);

} // namespace vst3
