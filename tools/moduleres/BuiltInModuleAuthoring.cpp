#include "tools/moduleres/BuiltInModuleAuthoring.h"

#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "base/ModulePath.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

constexpr int kModuleType = 1;
constexpr int kGlideType = 533;
constexpr int kIntEditType = 29;
constexpr int kModuleInputType = 138;      // takes the type of what it feeds inside
constexpr int kFloatModuleInputType = 3;   // fixed to Float
constexpr int kModuleOutputType = 139;
// The zoom every authored module is stored with, whatever the settings of the machine.
constexpr float kAuthoredZoom = 8.0f;

void PrepareFactory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterAllComponentClasses();
        InstallComponentCatalogue();
    });
}

CInst* Create(CSynth& synth, CInstCustom* parent, int type, int x, int y)
{
    CInst* component = CreateInstByTypeId(uint32_t(type), &synth, parent, x, y);
    if (!component)
        throw std::runtime_error("no component of type " + std::to_string(type));
    parent->GetContents().AddComponent(component);
    return component;
}

void Link(CInstCustom* module, CInst* from, int output, CInst* to, int input)
{
    if (!module->AddLink(from, output, to, input))
        throw std::runtime_error("a link of the built-in module could not be made");
}

// What write stores into an archive.
std::vector<unsigned char> Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const size_t size = size_t(file.GetLength());
    // Detach hands over memory that free() releases.
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
    return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

std::vector<unsigned char> ResourceBytes(CInstCustom& module)
{
    const std::vector<unsigned char> saved = Stored([&](CArchive& ar) { module.Save(ar); });
    return Stored([&](CArchive& ar) {
        ar << UINT(saved.size()) << SHORT(GetSchematicFileVersion());
        ar.Write(saved.data(), UINT(saved.size()));
    });
}

} // namespace

std::vector<unsigned char> AuthorDezipModule()
{
    PrepareFactory();
    CSynth synth;
    auto* module = static_cast<CInstCustom*>(Create(synth, synth.GetTopModule(), kModuleType, 0, 0));
    module->SetZoom(kAuthoredZoom);
    CInst* glide = Create(synth, module, kGlideType, 10, 2);
    CInst* edit = Create(synth, module, kIntEditType, 2, 8);
    CInst* in = Create(synth, module, kModuleInputType, 0, 2);
    CInst* out = Create(synth, module, kModuleOutputType, 20, 2);
    Create(synth, module, kFloatModuleInputType, 0, 14);
    Link(module, edit, 0, glide, 1);
    Link(module, in, 0, glide, 0);
    Link(module, glide, 0, out, 0);
    module->ArrangeConnectors();
    return ResourceBytes(*module);
}
