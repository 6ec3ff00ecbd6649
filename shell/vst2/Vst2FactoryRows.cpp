/*
 * Hands the component factory a constant overlay of four rows; call_once lets several threads
 * arrive together, the later ones waiting until the first has installed it.
 */
#include "shell/vst2/Vst2FactoryRows.h"

#include "catalogue/ComponentFactory.h"
#include "components/logic/CInstVstPluginInfo.h"
#include "devices/host/CInstVstCanDo.h"

#include <mutex>

namespace {

// clang-format off
constexpr InstClassEntry kVst2Rows[] = {
    {141, 0, &CreateInstOf<CInstVstCanDo>},
    {427, 0, &CreateInstOf<CInstVstPluginInfo>},
    {606, 0, nullptr},
    {607, 0, nullptr},
};
// clang-format on

} // namespace

void InstallVst2FactoryRows()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallFactoryOverlay(kVst2Rows);
    });
}
