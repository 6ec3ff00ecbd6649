/*
 * Describes the plug-in to a host and creates its instances. The constructor turns the product
 * record into two ready-made info structures, and the getters copy from these, so they never go
 * back to the record. GetProcessPluginFactory hands out one factory per process and runs the
 * library start-up first when the schematic is not there yet, since the record is read only once.
 */
#include "shell/plugin/PluginFactory.h"

#include "catalogue/ComponentFactory.h"
#include "platform/mfc/Cp1252.h"
#include "platform/vst3/Vst3Strings.h"
#include "shell/CPluginInfo.h"
#include "shell/PluginStartup.h"
#include "base/StringUtils.h"
#include "shell/plugin/CVst3Synth.h"
#include "shell/plugin/PluginLibraryStartup.h"

#include <cstring>
#include <mutex>

using namespace vst3;

namespace {

constexpr int32_t kVst3RunMode = 3;
constexpr const char* kSdkVersion = "VST 3.6.13";

std::string Utf8(const ::CString& text)
{
    return CStringToUtf8(text);
}

} // namespace

CPluginFactory::CPluginFactory(const CPluginInfo& record)
{
    // Cleared first, so that the bytes behind each short text, which getFactoryInfo copies out
    // with the structure, are zero and not leftover memory.
    std::memset(&m_factoryInfo, 0, sizeof m_factoryInfo);
    CopyText(m_factoryInfo.vendor, Utf8(record.m_vendor));
    CopyText(m_factoryInfo.url, Utf8(record.m_url));
    CopyText(m_factoryInfo.email, Utf8(record.m_email));
    m_factoryInfo.flags = PFactoryInfo::kUnicode;

    std::memset(&m_classInfo, 0, sizeof m_classInfo);
    std::memcpy(m_classInfo.cid, record.m_classId, sizeof m_classInfo.cid);
    m_classInfo.cardinality = PClassInfo::kManyInstances;
    CopyText(m_classInfo.category, kVstAudioEffectClass);
    CopyText(m_classInfo.name, Utf8(record.m_name));
    m_classInfo.classFlags = 0;
    CopyText(m_classInfo.subCategories, GetPluginSubCategories(record.m_typeIndex));
    // Left empty for the class; the vendor is given in the factory info alone.
    CopyText(m_classInfo.vendor, "");
    CopyText(m_classInfo.version,
             std::string(FormatString("1.%d.0.0", record.m_version).GetString()));
    CopyText(m_classInfo.sdkVersion, kSdkVersion);
}

tresult CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = m_factoryInfo;
    return kResultOk;
}

int32 CPluginFactory::countClasses()
{
    // The one class has index 0, which is why the three class info getters refuse any other index.
    return 1;
}

tresult CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (index != 0 || !info)
        return kInvalidArgument;
    // The older structure is a separate type that lacks the later fields, so the shared ones are
    // copied one at a time.
    std::memcpy(info->cid, m_classInfo.cid, sizeof info->cid);
    info->cardinality = m_classInfo.cardinality;
    std::memcpy(info->category, m_classInfo.category, sizeof info->category);
    std::memcpy(info->name, m_classInfo.name, sizeof info->name);
    return kResultOk;
}

tresult CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (index != 0 || !info)
        return kInvalidArgument;
    *info = m_classInfo;
    return kResultOk;
}

tresult CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (index != 0 || !info)
        return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->cid, m_classInfo.cid, sizeof info->cid);
    info->cardinality = m_classInfo.cardinality;
    std::memcpy(info->category, m_classInfo.category, sizeof info->category);
    // Names and versions are 16-bit text in this structure and need converting, while the category
    // fields stay 8-bit and are copied as they are.
    CopyText(info->name, Utf8ToUtf16(FieldText(m_classInfo.name)));
    info->classFlags = m_classInfo.classFlags;
    std::memcpy(info->subCategories, m_classInfo.subCategories, sizeof info->subCategories);
    CopyText(info->vendor, Utf8ToUtf16(FieldText(m_classInfo.vendor)));
    CopyText(info->version, Utf8ToUtf16(FieldText(m_classInfo.version)));
    CopyText(info->sdkVersion, Utf8ToUtf16(FieldText(m_classInfo.sdkVersion)));
    return kResultOk;
}

tresult CPluginFactory::createInstance(FIDString cid, FIDString interfaceId, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    try {
        // An unknown class id is turned away before anything is built, with the caller's pointer
        // already null.
        if (!SameUid(cid, m_classInfo.cid))
            return kNoInterface;
        CVst3Synth* synth = CVst3Synth::Create();
        if (!synth)
            return kResultFalse;
        const tresult result = synth->queryInterface(interfaceId, obj);
        // Released whether or not the query succeeded: after a failure this gives up the only
        // reference, so the unused instance does not stay behind.
        synth->release(); // the creation reference; the host holds its own
        return result;
    } catch (...) {
        return kInternalError;
    }
}

tresult CPluginFactory::setHostContext(FUnknown*)
{
    // The host's context is accepted but not kept.
    return kResultOk;
}

bool StartVst3Plugin() noexcept
{
    return StartPluginLibrary(kVst3RunMode);
}

IPluginFactory* GetProcessPluginFactory()
{
    try {
        static std::mutex mutex;
        static CPluginFactory* factory = nullptr;
        // Held through the start-up too, so two first callers cannot build two factories. The
        // mutex is not recursive: nothing run from here may call this function again.
        std::lock_guard<std::mutex> lock(mutex);
        if (factory) {
            // Every call gives the caller a reference of its own to release.
            factory->addRef();
            return factory;
        }
        // A host may ask before the library's entry: the start-up then runs here, so that
        // the factory describes the product instead of an empty record.
        if (!GetSchematicMemoryFile() && !StartVst3Plugin())
            return nullptr;
        // Set only once the start-up has succeeded; after a failure the pointer is still null and
        // the next call tries again.
        factory = new CPluginFactory(GetPluginInfo());
        // The process keeps one reference of its own; the caller gets the other.
        factory->addRef();
        return factory;
    } catch (...) {
        return nullptr;
    }
}
