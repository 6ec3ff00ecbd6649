/*
 * Builds module resources in memory by placing components in a module of a fresh CSynth, linking
 * them and saving the result as bytes. AuthorRetiredModule works from a table row and
 * AuthorDezipModule from a fixed layout; both go through AuthorModule, AuthorComponent,
 * AuthorLink, ArrangeConnectors and finally AuthoredResourceBytes. PrepareAuthoringFactory has to
 * run before the first component is made, so each of the two calls it first. Errors are thrown,
 * and AuthorAllModules returns only once every body is built, so a failure yields no partial list.
 */
#include "tools/moduleres/BuiltInModuleAuthoring.h"

#include "tools/moduleres/PropertiesBodyAuthoring.h"

#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "base/ModulePath.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr int kModuleType = 1;
constexpr int kGlideType = 533;
constexpr int kIntEditType = 29;
constexpr int kModuleInputType = 138;      // takes the type of what it feeds inside
constexpr int kFloatModuleInputType = 3;   // fixed to Float
constexpr int kModuleOutputType = 139;
// The zoom every authored module is stored with, whatever the settings of the machine.
constexpr float kAuthoredZoom = 8.0f;

// What write stores into an archive.
std::vector<unsigned char> Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file(4096);
    {
        // The archive buffers what it is given, so it is closed, and its scope left, before the
        // length is read.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    // The length is taken before Detach, which leaves the file without its memory.
    const size_t size = size_t(file.GetLength());
    // Detach hands over memory that free() releases.
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
    return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

// Answers the lowest index that bears the name, or -1. Indexes without a symbol are passed over.
int TypeByName(std::string_view name)
{
    for (int i = 0; i < kConnectorTypeCount; ++i)
        if (GetInOutSymbol(i) && std::string_view(GetConnectorTypeName(i).GetString()) == name)
            return i;
    return -1;
}

// The list argument is the entry that failed, already without its "*count", rather than the whole
// list.
[[noreturn]] void BadPortList(const RetiredModuleRow& row, std::string_view list)
{
    throw std::runtime_error("module " + std::to_string(row.id) + ": bad port list \"" + std::string(list) + "\"");
}

// The connector types a port list names, in order.
std::vector<int> PortTypes(const RetiredModuleRow& row, std::string_view list)
{
    std::vector<int> types;
    while (!list.empty()) {
        // For "Float*2, Int" the first end is 7 and nine characters are dropped, which leaves
        // "Int". For the last entry find gives npos, so both minimums fall back to the size and
        // the list becomes empty.
        const size_t end = std::min(list.find(", "), list.size());
        std::string_view item = list.substr(0, end);
        list.remove_prefix(std::min(end + 2, list.size()));
        int count = 1;
        // The count comes off first, so that "Name(12)*3" ends in a bracket when the next test
        // looks at it. A count that is not a number reads as 0 and is refused below.
        if (const size_t star = item.find('*'); star != std::string_view::npos) {
            count = std::atoi(std::string(item.substr(star + 1)).c_str());
            item = item.substr(0, star);
        }
        int type = -1;
        // "Name(12)" picks type 12 by index and is accepted only if that type really bears the
        // name. This reaches a type whose name a lower index also has, which TypeByName would
        // never return.
        if (const size_t open = item.find('('); open != std::string_view::npos && item.back() == ')') {
            type = std::atoi(std::string(item.substr(open + 1)).c_str());
            if (std::string_view(GetConnectorTypeName(type).GetString()) != item.substr(0, open))
                type = -1;
        } else {
            type = TypeByName(item);
        }
        if (type < 0 || count < 1)
            BadPortList(row, item);
        types.insert(types.end(), size_t(count), type);
    }
    return types;
}

// The row a port of that index stands on, inside the module.
int PortY(size_t index)
{
    // Index 0 stands on row 2, index 1 on row 4, index 2 on row 6, so the ports keep the order of
    // their list.
    return 2 + 2 * int(index);
}

// The successor's connector of a port's index takes the port when their types agree; a
// generic connector takes the port's type.
bool Wires(int portType, int successorType)
{
    return portType == successorType || successorType == ctTemplate || portType == ctTemplate;
}

} // namespace

// The factory must have been prepared. The component belongs in the parent's contents from here
// on, and callers use the pointer without deleting it.
CInst* AuthorComponent(CSynth& synth, CInstCustom* parent, int type, int x, int y)
{
    CInst* component = CreateInstByTypeId(uint32_t(type), &synth, parent, x, y);
    if (!component)
        throw std::runtime_error("no component of type " + std::to_string(type));
    parent->GetContents().AddComponent(component);
    return component;
}

void AuthorLink(CInstCustom* module, CInst* from, int output, CInst* to, int input)
{
    if (!module->AddLink(from, output, to, input))
        throw std::runtime_error("a link of the built-in module could not be made");
}

CInstCustom* AuthorModule(CSynth& synth)
{
    // The cast relies on kModuleType being the type the factory makes as a CInstCustom.
    auto* module = static_cast<CInstCustom*>(AuthorComponent(synth, synth.GetTopModule(), kModuleType, 0, 0));
    module->SetZoom(kAuthoredZoom);
    return module;
}

std::vector<unsigned char> AuthoredResourceBytes(CInstCustom& module)
{
    // The module is saved on its own first because its byte count has to stand in front of it. The
    // count covers the module alone: 100 saved bytes give a resource of 4 + 2 + 100 = 106.
    const std::vector<unsigned char> saved = Stored([&](CArchive& ar) { module.Save(ar); });
    return Stored([&](CArchive& ar) {
        ar << UINT(saved.size()) << SHORT(GetSchematicFileVersion());
        ar.Write(saved.data(), UINT(saved.size()));
    });
}

void PrepareAuthoringFactory()
{
    static std::once_flag once;
    // Registration is process-wide, so it must happen once however many bodies are built, and from
    // whichever entry point comes first.
    std::call_once(once, [] {
        RegisterAllComponentClasses();
        InstallComponentCatalogue();
    });
}

std::vector<unsigned char> AuthorRetiredModule(const RetiredModuleRow& row)
{
    PrepareAuthoringFactory();
    // The synth lives as long as this call; the result is a copy of bytes, so nothing returned
    // points into it.
    CSynth synth;
    CInstCustom* module = AuthorModule(synth);
    module->SetViewOffset(Gdiplus::PointF(row.viewOffsetX, row.viewOffsetY));
    module->SetName(row.name);
    // A row with successor 0 gets ports without links, or just a named empty module.
    CInst* successor = row.successor ? AuthorComponent(synth, module, row.successor, 10, 2) : nullptr;
    const std::vector<int> inputs = PortTypes(row, row.inputs);
    for (size_t i = 0; i < inputs.size(); ++i) {
        CInst* port = AuthorComponent(synth, module, kModuleInputType, 0, PortY(i));
        // Seen from inside the module an input port is a source, so its type is set on its output;
        // the output ports below mirror this with SetInputType.
        port->SetOutputType(0, inputs[i]);
        // Ports pair with the successor's connectors by index. With three ports and two connectors
        // the third port stays unlinked, as does a port whose type does not agree; neither is an
        // error.
        if (successor && int(i) < successor->GetInputCount() &&
            Wires(inputs[i], successor->GetInputConnector(int16_t(i))->GetType())) {
            // A generic connector is given the port's type before the link is made, so both ends
            // agree when AddLink is asked.
            if (successor->GetInputConnector(int16_t(i))->GetType() == ctTemplate)
                successor->SetInputType(int(i), inputs[i]);
            AuthorLink(module, port, 0, successor, int(i));
        }
    }
    const std::vector<int> outputs = PortTypes(row, row.outputs);
    for (size_t i = 0; i < outputs.size(); ++i) {
        CInst* port = AuthorComponent(synth, module, kModuleOutputType, 24, PortY(i));
        port->SetInputType(0, outputs[i]);
        if (successor && int(i) < successor->GetOutputCount() &&
            Wires(outputs[i], successor->GetOutputConnector(int16_t(i))->GetType())) {
            if (successor->GetOutputConnector(int16_t(i))->GetType() == ctTemplate)
                successor->SetOutputType(int(i), outputs[i]);
            AuthorLink(module, successor, int(i), port, 0);
        }
    }
    // Runs after the last port has been added and before the save, so that the stored module holds
    // the arranged connectors.
    module->ArrangeConnectors();
    return AuthoredResourceBytes(*module);
}

std::vector<AuthoredBody> AuthorAllModules()
{
    std::vector<AuthoredBody> bodies = AuthorPropertiesBodies();
    bodies.push_back({4005, AuthorDezipModule(), "4005.module"});
    for (const RetiredModuleRow& row : GetRetiredModuleRows()) {
        // Tests the first character of each list, so both must be strings, empty when there are no
        // ports. Row 4500 with any port goes to "retired/ports/4500.module", without one to
        // "retired/named/4500.module".
        const bool ports = *row.inputs || *row.outputs;
        bodies.push_back({row.id, AuthorRetiredModule(row),
                          std::string(ports ? "retired/ports/" : "retired/named/") +
                              std::to_string(row.id) + ".module"});
    }
    return bodies;
}

std::vector<unsigned char> AuthorDezipModule()
{
    PrepareAuthoringFactory();
    CSynth synth;
    CInstCustom* module = AuthorModule(synth);
    // The bodies are compared byte for byte with the stored files, so changing the order or
    // position of these components can change the result.
    CInst* glide = AuthorComponent(synth, module, kGlideType, 10, 2);
    CInst* edit = AuthorComponent(synth, module, kIntEditType, 2, 8);
    CInst* in = AuthorComponent(synth, module, kModuleInputType, 0, 2);
    CInst* out = AuthorComponent(synth, module, kModuleOutputType, 20, 2);
    // Nothing inside is linked to this input; it is there as a port of the module only.
    AuthorComponent(synth, module, kFloatModuleInputType, 0, 14);
    // The edit box feeds the glide's second input, while the signal passes from the input port
    // through the glide to the output port. The ports get no explicit type here, unlike in
    // AuthorRetiredModule.
    AuthorLink(module, edit, 0, glide, 1);
    AuthorLink(module, in, 0, glide, 0);
    AuthorLink(module, glide, 0, out, 0);
    module->ArrangeConnectors();
    return AuthoredResourceBytes(*module);
}
