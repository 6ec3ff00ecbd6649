#include "components/logic/LogicClasses.h"

#include "components/logic/CInstModMatrix.h"
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstSelector.h"

namespace {

constexpr InstClassEntry kLogicClasses[] = {
    {"CInstMultiplexer", &CreateInstOf<CInstMultiplexer>},
    {"CInstSelector", &CreateInstOf<CInstSelector>},
    {"CInstModMatrix", &CreateInstOf<CInstModMatrix>},
};

} // namespace

std::span<const InstClassEntry> GetLogicClasses()
{
    return kLogicClasses;
}
