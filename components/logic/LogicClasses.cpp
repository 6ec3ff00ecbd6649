#include "components/logic/LogicClasses.h"

#include "components/logic/CInstModMatrix.h"
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstSelector.h"
#include "components/logic/CInstTriggerUtilities.h"

namespace {

constexpr InstClassEntry kLogicClasses[] = {
    {"CInstMultiplexer", &CreateInstOf<CInstMultiplexer>},
    {"CInstSelector", &CreateInstOf<CInstSelector>},
    {"CInstModMatrix", &CreateInstOf<CInstModMatrix>},
    {"CInstTriggerDiv", &CreateInstOf<CInstTriggerDiv>},
    {"CInstTriggerThread", &CreateInstOf<CInstTriggerThread>},
    {"CInstTriggerToIndex", &CreateInstOf<CInstTriggerToIndex>},
};

} // namespace

std::span<const InstClassEntry> GetLogicClasses()
{
    return kLogicClasses;
}
