#include "ruby/RubyClasses.h"

#include "ruby/CInstRubyEdit.h"

namespace {

constexpr InstClassEntry kRubyClasses[] = {
    {"CInstRubyEdit", &CreateInstOf<CInstRubyEdit>},
};

} // namespace

std::span<const InstClassEntry> GetRubyClasses()
{
    return kRubyClasses;
}
