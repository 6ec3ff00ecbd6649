// Lists every component type id 1..1199, one line an id: the class the factory creates
// for it (or the error its creation throws), the type id its row says it carries and the one the new component carries. Ids without a
// row print "-".
//   corvane_types [--vst2]   (--vst2: with the VST 2 deliverable's rows over the common ones)
#include "base/RunMode.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/protocol/CInst.h"
#include "shell/vst2/Vst2FactoryRows.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

std::string Demangled(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}

// What the factory makes of one id.
std::string Describe(int id)
{
    if (GetCarriedTypeId(id) == -1)
        return "-";
    const std::string carried = " carried " + std::to_string(GetCarriedTypeId(id));
    try {
        std::unique_ptr<CInst> inst(CreateInstByTypeId(uint32_t(id), nullptr, nullptr, 0, 0));
        if (!inst)
            return "null" + carried;
        return Demangled(typeid(*inst)) + carried + " type " + std::to_string(inst->GetTypeId());
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what() + carried;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool vst2 = argc == 2 && std::strcmp(argv[1], "--vst2") == 0;
    if (argc > 2 || (argc == 2 && !vst2)) {
        std::fprintf(stderr, "usage: %s [--vst2]\n", argv[0]);
        return 2;
    }
    SetRunMode(vst2 ? 2 : 3);
    if (vst2)
        InstallVst2FactoryRows();
    const std::string faults = DescribeInstClassFaults(RegisterAllComponentClasses());
    InstallComponentCatalogue();
    for (int id = 1; id < kFactorySlots; ++id)
        std::printf("%d %s\n", id, Describe(id).c_str());
    if (!faults.empty()) {
        std::fprintf(stderr, "%s", faults.c_str());
        return 1;
    }
    return 0;
}
