/*
 * Loads texts through one replaceable function pointer, kept in an atomic so that it can be
 * exchanged while other threads are loading texts.
 */
#include "catalogue/StringResources.h"

#include <atomic>

namespace {

std::atomic<StringResourceLookup> g_lookup{nullptr};

}  // namespace

CString LoadStringResource(unsigned id)
{
    StringResourceLookup lookup = g_lookup.load(std::memory_order_acquire);
    if (id == 0 || !lookup)
        return CString();
    return lookup(id);
}

StringResourceLookup SetStringResourceLookup(StringResourceLookup lookup)
{
    return g_lookup.exchange(lookup, std::memory_order_acq_rel);
}
