/*
 * Opens a free remote and turns the library's events into one WiiRemoteState. Connect claims the
 * device path in a process-wide set, and Disconnect gives it back. Between the two, RefreshState
 * drains the event queue and Apply folds each event into the state, which therefore holds the
 * latest value of everything seen so far. A lost remote keeps its handle and its path until
 * Disconnect, which Connect and the destructor both call.
 */
#include "components/hardware/wii/CWiiRemote.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>

namespace {

// The remote library's scales: about 100 units per g at the remote, 200 at the Nunchuk,
// its stick about 100 from the centre; the camera's view is 1024 by 768.
constexpr float kRemotePerG = 100.0f;
constexpr float kNunchukPerG = 200.0f;
constexpr float kStickRange = 100.0f;
constexpr float kCameraWidth = 1023.0f;
constexpr float kCameraHeight = 767.0f;
// A flood of events never holds the UI thread: the rest waits for the next tick.
constexpr int kEventsPerRefresh = 256;

constexpr unsigned kWanted = XWII_IFACE_CORE | XWII_IFACE_ACCEL | XWII_IFACE_IR | XWII_IFACE_NUNCHUK;

struct KeyBit {
    unsigned key;
    uint16_t bit;
};

constexpr KeyBit kKeyBits[] = {
    {XWII_KEY_LEFT, 0x0001}, {XWII_KEY_RIGHT, 0x0002}, {XWII_KEY_DOWN, 0x0004},  {XWII_KEY_UP, 0x0008},
    {XWII_KEY_PLUS, 0x0010}, {XWII_KEY_TWO, 0x0100},   {XWII_KEY_ONE, 0x0200},   {XWII_KEY_B, 0x0400},
    {XWII_KEY_A, 0x0800},    {XWII_KEY_MINUS, 0x1000}, {XWII_KEY_HOME, 0x8000},
};

// The remotes some component of the process holds, by device path. UI thread only.
std::set<std::string>& HeldPaths()
{
    // Allocated once and never destroyed, so a remote that disconnects late in process exit still
    // finds the set.
    static auto* const paths = new std::set<std::string>;
    return *paths;
}

float Degrees(float radians)
{
    return radians * 180.0f / std::numbers::pi_v<float>;
}

float Limited(float value)
{
    return std::fmax(-1.0f, std::fmin(1.0f, value));
}

} // namespace

std::optional<Tilt> TiltOf(float x, float y, float z)
{
    const float square = x * x + y * y + z * z;
    // Written as a negated range so that a NaN, which fails both comparisons, also yields no tilt.
    if (!(square >= 0.8f && square <= 1.2f))
        return std::nullopt;
    // At rest on its back (0, 0, 1) both angles are 0; with gravity all on y (0, 1, 0) the pitch
    // is 90.
    return Tilt{Degrees(std::atan2(y, z)), Degrees(std::atan2(x, z))};
}

CWiiRemote::~CWiiRemote()
{
    Disconnect();
}

bool CWiiRemote::Connect()
{
    // Gives back this object's own path first; a lost remote would otherwise still count as held
    // and be skipped below.
    Disconnect();
    m_api = BindXwiiApi();
    if (!m_api)
        return false;
    xwii_monitor* monitor = m_api->monitorNew(false, false);
    if (!monitor)
        return false;
    while (char* path = m_api->monitorPoll(monitor)) {
        const std::string candidate = path;
        std::free(path); // the library's string
        // Once a remote is open the loop only drains the monitor, freeing each remaining path.
        if (m_iface || HeldPaths().count(candidate))
            continue;
        xwii_iface* iface = nullptr;
        if (m_api->ifaceNew(&iface, candidate.c_str()) != 0)
            continue;
        // Only interfaces the remote offers are asked for; the writable flag is what LEDs and
        // rumble need.
        const unsigned available = m_api->ifaceAvailable(iface) & kWanted;
        if (m_api->ifaceOpen(iface, available | XWII_IFACE_WRITABLE) != 0) {
            // A failed open still leaves the reference from ifaceNew to give back.
            m_api->ifaceUnref(iface);
            continue;
        }
        m_iface = iface;
        m_path = candidate;
    }
    m_api->monitorUnref(monitor);
    if (!m_iface)
        return false;
    HeldPaths().insert(m_path);
    m_api->ifaceWatch(m_iface, true); // extensions plugged in or out
    // Readings of an earlier connection do not carry over to this one.
    m_state = WiiRemoteState{};
    return true;
}

void CWiiRemote::Disconnect()
{
    if (!m_iface)
        return;
    m_api->ifaceClose(m_iface, XWII_IFACE_ALL);
    m_api->ifaceUnref(m_iface);
    m_iface = nullptr;
    HeldPaths().erase(m_path);
    m_path.clear();
    m_lost = false;
}

void CWiiRemote::OpenInterfaces()
{
    // An extension came or went: open what the remote offers now; the Nunchuk's values
    // fall back to still when it has gone.
    const unsigned available = m_api->ifaceAvailable(m_iface) & kWanted;
    m_api->ifaceOpen(m_iface, available | XWII_IFACE_WRITABLE);
    if (!(available & XWII_IFACE_NUNCHUK))
        m_state.nunchuk = WiiNunchukState{};
}

bool CWiiRemote::RefreshState()
{
    if (!IsConnected())
        return false;
    bool changed = false;
    for (int n = 0; n < kEventsPerRefresh; ++n) {
        xwii_event event{};
        const int result = m_api->ifaceDispatch(m_iface, &event, sizeof(event));
        // The queue is empty: the normal end of the loop, not an error.
        if (result == -EAGAIN)
            break;
        // The handle stays for Disconnect to close. Events applied before the loss still make the
        // result true.
        if (result < 0 || event.type == kXwiiEventGone) {
            m_lost = true;
            break;
        }
        Apply(event);
        changed = true;
    }
    return changed;
}

void CWiiRemote::Apply(const xwii_event& event)
{
    // Points into the event's union, so it means something only in the motion and camera cases.
    const xwii_event_abs* abs = event.v.abs;
    switch (event.type) {
    case XWII_EVENT_KEY:
        // Each key event changes one bit: with A held (0x0800), pressing B gives 0x0C00, and
        // releasing A then leaves 0x0400.
        for (const KeyBit& entry : kKeyBits)
            if (entry.key == event.v.key.code)
                m_state.buttons = uint16_t(event.v.key.state ? m_state.buttons | entry.bit : m_state.buttons & ~entry.bit);
        break;
    case XWII_EVENT_ACCEL: {
        m_state.accelX = float(abs[0].x) / kRemotePerG;
        m_state.accelY = float(abs[0].y) / kRemotePerG;
        m_state.accelZ = float(abs[0].z) / kRemotePerG;
        // While the remote is shaken there is no tilt, and the last pitch and roll stand.
        if (const std::optional<Tilt> tilt = TiltOf(m_state.accelX, m_state.accelY, m_state.accelZ)) {
            m_state.pitch = tilt->pitch;
            m_state.roll = tilt->roll;
        }
        break;
    }
    case XWII_EVENT_IR:
        for (int d = 0; d < 4; ++d) {
            WiiDot& dot = m_state.dots[d];
            dot.visible = xwii_event_ir_is_valid(&abs[d]);
            // Position 1023 maps to exactly 1; a dot out of sight reads 0, not its last place.
            dot.x = dot.visible ? float(abs[d].x) / kCameraWidth : 0.0f;
            dot.y = dot.visible ? float(abs[d].y) / kCameraHeight : 0.0f;
        }
        break;
    case kXwiiEventNunchukKey:
        if (event.v.key.code == kXwiiKeyC)
            m_state.nunchuk.c = event.v.key.state != 0;
        if (event.v.key.code == kXwiiKeyZ)
            m_state.nunchuk.z = event.v.key.state != 0;
        break;
    case kXwiiEventNunchukMove: {
        WiiNunchukState& nunchuk = m_state.nunchuk;
        // The stick can pass its nominal range: 120 / 100 = 1.2 is cut to 1.
        nunchuk.joystickX = Limited(float(abs[0].x) / kStickRange);
        nunchuk.joystickY = Limited(float(abs[0].y) / kStickRange);
        nunchuk.accelX = float(abs[1].x) / kNunchukPerG;
        nunchuk.accelY = float(abs[1].y) / kNunchukPerG;
        nunchuk.accelZ = float(abs[1].z) / kNunchukPerG;
        if (const std::optional<Tilt> tilt = TiltOf(nunchuk.accelX, nunchuk.accelY, nunchuk.accelZ)) {
            nunchuk.pitch = tilt->pitch;
            nunchuk.roll = tilt->roll;
        }
        break;
    }
    case XWII_EVENT_WATCH: OpenInterfaces(); break;
    default: break;
    }
}

void CWiiRemote::SetLeds(unsigned bits)
{
    if (!IsConnected())
        return;
    // The library counts LEDs from 1, the bits from 0: bits 5 lights LEDs 1 and 3 and turns 2 and
    // 4 off.
    for (unsigned led = 0; led < 4; ++led)
        m_api->ifaceSetLed(m_iface, XWII_LED(led + 1), (bits >> led) & 1);
}

void CWiiRemote::SetRumble(bool on)
{
    if (IsConnected())
        m_api->ifaceRumble(m_iface, on);
}
