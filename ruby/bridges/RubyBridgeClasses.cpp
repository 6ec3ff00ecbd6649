#include "ruby/bridges/RubyBridgeClasses.h"

#include "ruby/bridges/CInstStreamRubyToMono.h"
#include "ruby/bridges/CInstStreamToRuby.h"

namespace {

constexpr InstClassEntry kRubyBridgeClasses[] = {
    {"CInstStreamRubyToMono", &CreateInstOf<CInstStreamRubyToMono>},
    {"CInstStreamToRuby", &CreateInstOf<CInstStreamToRuby>},
};

} // namespace

std::span<const InstClassEntry> GetRubyBridgeClasses()
{
    return kRubyBridgeClasses;
}
