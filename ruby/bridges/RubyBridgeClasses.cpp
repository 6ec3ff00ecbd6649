/*
 * Pairs four numbers with factories for two stream types, two numbers to each type, and hands the
 * constant table out as a span.
 */
#include "ruby/bridges/RubyBridgeClasses.h"

#include "ruby/bridges/CInstStreamRubyToMono.h"
#include "ruby/bridges/CInstStreamToRuby.h"

namespace {

constexpr InstClassEntry kRubyBridgeClasses[] = {
    {1033, 0, &CreateInstOf<CInstStreamRubyToMono>},
    {1035, 0, &CreateInstOf<CInstStreamRubyToMono>},
    {1034, 0, &CreateInstOf<CInstStreamToRuby>},
    {1036, 0, &CreateInstOf<CInstStreamToRuby>},
};

} // namespace

std::span<const InstClassEntry> GetRubyBridgeClasses()
{
    return kRubyBridgeClasses;
}
