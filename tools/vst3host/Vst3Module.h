#pragma once
// A plug-in product as a host loads it: the bundle's library for this machine, its entry
// and exit, its factory and the classes the factory describes.
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IPluginFactory.h"

#include <memory>
#include <string>
#include <vector>

struct FactoryDescription {
    std::string vendor;
    std::string url;
    std::string email;
    vst3::int32 flags = 0;
};

struct ClassDescription {
    vst3::Uid cid;
    vst3::int32 cardinality = 0;
    std::string category;
    std::string name;
    // From the second factory level; empty or 0 without it.
    vst3::uint32 classFlags = 0;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
};

class Vst3Module {
public:
    // Loads Name.vst3/Contents/<machine>-linux/Name.so, calls its ModuleEntry and takes its
    // factory. Every failure (no such bundle or library, a missing entry point, an entry
    // that fails, no factory) is a Vst3HostError that says which, with nothing left loaded.
    explicit Vst3Module(const std::string& bundlePath);
    // Releases the factory, calls ModuleExit and unloads the library.
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    // The library file of a bundle for this machine; throws for a path that does not
    // name a bundle.
    static std::string LibraryPath(const std::string& bundlePath);
    // The bundle's folder of libraries for this machine ("x86_64-linux", "i386-linux").
    static const char* MachineFolder();

    const std::string& Library() const { return m_libraryPath; }
    const FactoryDescription& Factory() const { return m_factoryInfo; }
    const std::vector<ClassDescription>& Classes() const { return m_classes; }
    vst3::IPluginFactory* PluginFactory() const { return m_factory.get(); }
    // The first class of the audio-module category; throws when there is none.
    size_t AudioModuleClass() const;
    // Hands the host context to a factory of the third level; others have no use for it.
    void SetHostContext(vst3::FUnknown* context);

private:
    struct Loaded;

    void ReadFactory();

    std::string m_libraryPath;
    // Unloads the library and calls its exit when the constructor fails part way.
    std::unique_ptr<Loaded> m_loaded;
    vst3::ComPtr<vst3::IPluginFactory> m_factory;
    FactoryDescription m_factoryInfo;
    std::vector<ClassDescription> m_classes;
};
