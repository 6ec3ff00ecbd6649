/*
 * Exposes a static one-row table holding the factory that creates CInstRubyEdit.
 */
#include "ruby/RubyClasses.h"

#include "ruby/component/CInstRubyEdit.h"

namespace {

constexpr InstClassEntry kRubyClasses[] = {
    {1110, 0, &CreateInstOf<CInstRubyEdit>},
};

} // namespace

std::span<const InstClassEntry> GetRubyClasses()
{
    return kRubyClasses;
}
