/*
 * Finds a bundle's shared library, loads and enters it, and copies the factory's descriptions into
 * strings of its own. Ownership is split between m_loaded, which pairs loading with unloading and
 * entry with exit, and m_factory, whose code lives in that library. The constructor can therefore
 * throw part way and leave the undoing to its members. Objects made by the factory must be
 * released before the module is destroyed, as their code is unloaded with it.
 */
#include "tools/vst3host/Vst3Module.h"

#include "platform/vst3/Vst3Strings.h"
#include "tools/hostcommon/HostError.h"

#include <dlfcn.h>
#include <filesystem>

using namespace vst3;

namespace {

namespace fs = std::filesystem;

// Chosen by the host's own pointer size, because a process can only load libraries built for its
// own word size: a 64-bit host looks in x86_64-linux.
constexpr const char* kMachineFolder = sizeof(void*) == 8 ? "x86_64-linux" : "i386-linux";

template <class Function>
Function Symbol(void* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

// The library handle, and whether ModuleEntry succeeded and ModuleExit is owed.
struct Vst3Module::Loaded {
    void* library = nullptr;
    bool entered = false;

    ~Loaded()
    {
        // ModuleExit is code inside the library, so it has to run before dlclose. After a failed
        // ModuleEntry entered is still false, and the library is unloaded without the exit call.
        if (entered) {
            if (auto exit = Symbol<ModuleExitFunction>(library, kModuleExitName))
                exit();
        }
        if (library)
            dlclose(library);
    }
};

const char* Vst3Module::MachineFolder()
{
    return kMachineFolder;
}

std::string Vst3Module::LibraryPath(const std::string& bundlePath)
{
    fs::path bundle(bundlePath);
    // A trailing slash leaves the path without a filename: "plugins/Foo.vst3/" becomes
    // "plugins/Foo.vst3", and its stem then leads to Contents/x86_64-linux/Foo.so on a 64-bit
    // host.
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    if (bundle.extension() != ".vst3")
        throw Vst3HostError(bundlePath + ": not a .vst3 bundle");
    if (!fs::is_directory(bundle))
        throw Vst3HostError(bundlePath + ": no such bundle");
    const fs::path library =
        bundle / "Contents" / kMachineFolder / (bundle.stem().string() + ".so");
    if (!fs::is_regular_file(library))
        throw Vst3HostError(library.string() + ": the bundle has no library for this machine");
    return library.string();
}

Vst3Module::Vst3Module(const std::string& bundlePath)
    : m_libraryPath(LibraryPath(bundlePath)), m_loaded(std::make_unique<Loaded>())
{
    // RTLD_NOW resolves undefined symbols during the load, so a missing function fails here and
    // not at some later call. RTLD_LOCAL keeps the plug-in's symbols from being used to resolve
    // libraries loaded after it.
    m_loaded->library = dlopen(m_libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_loaded->library) {
        const char* why = dlerror();
        throw Vst3HostError(m_libraryPath + ": cannot be loaded: " + (why ? why : "unknown error"));
    }
    const auto entry = Symbol<ModuleEntryFunction>(m_loaded->library, kModuleEntryName);
    if (!entry)
        throw Vst3HostError(m_libraryPath + ": exports no " + kModuleEntryName);
    // Looked up before the entry is called, so a module that could not be exited is never entered.
    if (!Symbol<ModuleExitFunction>(m_loaded->library, kModuleExitName))
        throw Vst3HostError(m_libraryPath + ": exports no " + kModuleExitName);
    if (!entry(m_loaded->library))
        throw Vst3HostError(m_libraryPath + ": " + kModuleEntryName + " failed");
    // From here on destroying m_loaded calls ModuleExit, also when one of the steps below throws.
    m_loaded->entered = true;
    const auto getFactory =
        Symbol<GetPluginFactoryFunction>(m_loaded->library, kGetPluginFactoryName);
    if (!getFactory)
        throw Vst3HostError(m_libraryPath + ": exports no " + kGetPluginFactoryName);
    m_factory = ComPtr<IPluginFactory>::Adopt(getFactory());
    if (!m_factory)
        throw Vst3HostError(m_libraryPath + ": " + kGetPluginFactoryName +
                            " answered no factory");
    ReadFactory();
}

// The factory is declared after the library, so it goes first, then the exit and unload.
Vst3Module::~Vst3Module() = default;

void Vst3Module::ReadFactory()
{
    PFactoryInfo info{};
    if (m_factory->getFactoryInfo(&info) != kResultOk)
        throw Vst3HostError(m_libraryPath + ": the factory gives no information");
    m_factoryInfo = {std::string(FieldText(info.vendor)), std::string(FieldText(info.url)),
                     std::string(FieldText(info.email)), info.flags};

    // Null when the factory lacks the second level, and the classes are then read through the
    // first-level call. Where the level exists, a failing getClassInfo2 is an error; there is no
    // fallback to getClassInfo.
    const ComPtr<IPluginFactory2> second = m_factory.As<IPluginFactory2>();
    const int32 count = m_factory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        ClassDescription description;
        if (second) {
            PClassInfo2 classInfo{};
            if (second->getClassInfo2(i, &classInfo) != kResultOk)
                throw Vst3HostError(m_libraryPath + ": no information for class " +
                                    std::to_string(i));
            // The values are positional and must stay in the order of ClassDescription's fields;
            // two strings swapped by mistake would still compile.
            description = {UidFromBytes(classInfo.cid),
                           classInfo.cardinality,
                           std::string(FieldText(classInfo.category)),
                           std::string(FieldText(classInfo.name)),
                           classInfo.classFlags,
                           std::string(FieldText(classInfo.subCategories)),
                           std::string(FieldText(classInfo.vendor)),
                           std::string(FieldText(classInfo.version)),
                           std::string(FieldText(classInfo.sdkVersion))};
        } else {
            PClassInfo classInfo{};
            if (m_factory->getClassInfo(i, &classInfo) != kResultOk)
                throw Vst3HostError(m_libraryPath + ": no information for class " +
                                    std::to_string(i));
            description.cid = UidFromBytes(classInfo.cid);
            description.cardinality = classInfo.cardinality;
            description.category = std::string(FieldText(classInfo.category));
            description.name = std::string(FieldText(classInfo.name));
        }
        m_classes.push_back(std::move(description));
    }
}

size_t Vst3Module::AudioModuleClass() const
{
    for (size_t i = 0; i < m_classes.size(); ++i) {
        // The index follows the factory's order and can be passed to Vst3Instance as its
        // classIndex. A factory may list other classes as well, such as separate edit controllers,
        // so the first entry cannot be taken for granted.
        if (m_classes[i].category == kVstAudioEffectClass)
            return i;
    }
    throw Vst3HostError(m_libraryPath + ": the factory offers no \"" +
                        std::string(kVstAudioEffectClass) + "\"");
}

void Vst3Module::SetHostContext(FUnknown* context)
{
    if (const ComPtr<IPluginFactory3> third = m_factory.As<IPluginFactory3>())
        third->setHostContext(context);
}
