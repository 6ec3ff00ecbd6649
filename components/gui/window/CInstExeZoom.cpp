/*
 * Pulls an index from input 0 on a trigger at input 1 and passes its zoom to the window hook, if
 * there is one.
 */
#include "components/gui/window/CInstExeZoom.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ExecutableWindowHook.h"

#include <array>

namespace {

constexpr std::array<float, 7> kZooms{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

} // namespace

float CInstExeZoom::ZoomForIndex(int index)
{
    return index >= 0 && index < int(kZooms.size()) ? kZooms[size_t(index)] : 0.0f;
}

void CInstExeZoom::L2R_TriggerId(CallId id, int16_t input)
{
    // A new index at input 0 asks for nothing until input 1 fires.
    if (input != 1)
        return;
    IEngineServices* engine = Engine();
    IExecutableWindowHook* hook = engine ? engine->GetExecutableWindowHook() : nullptr;
    if (hook)
        hook->SetZoom(ZoomForIndex(mouse_steps::PullInt(*this, 0, id)));
}
