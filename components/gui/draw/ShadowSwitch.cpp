/*
 * Keeps the switch in one atomic flag; scopes save and restore it, so they nest when they end in
 * reverse order.
 */
#include "components/gui/draw/ShadowSwitch.h"

#include <atomic>

namespace {

std::atomic<bool> g_shadowsDrawn{true};

} // namespace

bool AreShadowsDrawn()
{
    return g_shadowsDrawn.load(std::memory_order_relaxed);
}

void SetShadowsDrawn(bool on)
{
    g_shadowsDrawn.store(on, std::memory_order_relaxed);
}

ShadowsOffScope::ShadowsOffScope() : m_before(AreShadowsDrawn())
{
    SetShadowsDrawn(false);
}

ShadowsOffScope::~ShadowsOffScope()
{
    SetShadowsDrawn(m_before);
}
