#include "codegen/asm/image/CodeSaveTarget.h"

#include <atomic>

namespace {

std::atomic<int>& SaveTarget()
{
    static std::atomic<int> target{kAsmBuildTarget};
    return target;
}

} // namespace

int GetCodeSaveTarget()
{
    return SaveTarget().load();
}

CodeSaveTargetScope::CodeSaveTargetScope(int target) : m_previous(SaveTarget().exchange(target)) {}

CodeSaveTargetScope::~CodeSaveTargetScope()
{
    SaveTarget().store(m_previous);
}
