#include "components/x86/zigbee/ZigBeeNetworkState.h"

namespace {

constexpr const char* kNotConnected = "Not Connected";

} // namespace

ZigBeeNetworkState& ZigBeeNetworkState::Get()
{
    // Never destroyed: a getter on another thread may ask while the process unloads.
    static auto* const state = new ZigBeeNetworkState;
    return *state;
}

ZigBeeNetworkState::ZigBeeNetworkState() : m_statusText(kNotConnected) {}

CString ZigBeeNetworkState::GetStatusText() const
{
    std::lock_guard lock(m_textLock);
    return m_statusText;
}

void ZigBeeNetworkState::SetStatusText(const CString& text)
{
    std::lock_guard lock(m_textLock);
    m_statusText = text;
}

void ZigBeeNetworkState::Reset()
{
    SetReady(false);
    m_settings = ZBSettings{};
    SetStatusText(kNotConnected);
}
