#include "components/logic/LogicClasses.h"

std::span<const InstClassEntry> GetLogicClasses()
{
    return {};
}
