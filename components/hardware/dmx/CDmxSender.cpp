#include "components/hardware/dmx/CDmxSender.h"

#include <pthread.h>
#include <sched.h>

namespace {

constexpr int kDmxBaudRate = 250000;
constexpr auto kSettling = std::chrono::milliseconds(1000);
constexpr auto kFramePause = std::chrono::milliseconds(30);

// The frame timing should not depend on the schematic's load: ask for real-time
// scheduling, and go on at normal priority when the system refuses it.
void RaisePriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

} // namespace

CDmxSender::CDmxSender() = default;

CDmxSender::~CDmxSender()
{
    Close();
}

bool CDmxSender::Bound()
{
    if (!m_api)
        m_api = BindFtdiApi();
    return m_api.has_value();
}

bool CDmxSender::OpenNumber(int number)
{
    m_context = m_api->newContext();
    if (!m_context)
        return false;
    FtdiDeviceList* list = nullptr;
    const int count = m_api->findAll(m_context, &list, 0, 0);
    FtdiDeviceList* entry = list;
    for (int k = 0; entry && k < number; ++k)
        entry = entry->next;
    const bool opened = number >= 0 && number < count && entry && m_api->openDevice(m_context, entry->dev) >= 0;
    if (list)
        m_api->freeList(&list);
    if (!opened) {
        m_api->freeContext(m_context);
        m_context = nullptr;
    }
    return opened;
}

int CDmxSender::Configure()
{
    if (m_api->reset(m_context) < 0)
        return -1;
    if (m_api->setBaudRate(m_context, kDmxBaudRate) < 0)
        return -2;
    if (m_api->setLineProperty(m_context, ftdi::kBits8, ftdi::kStopBits2, ftdi::kParityNone) < 0)
        return -3;
    if (m_api->setFlowControl(m_context, ftdi::kFlowControlNone) < 0)
        return -4;
    m_api->setRts(m_context, 0);
    m_api->purgeBoth(m_context);
    return 1;
}

int CDmxSender::Open(int number)
{
    if (IsRunning())
        return 1;
    if (!Bound() || !OpenNumber(number))
        return 0;
    m_open = true;
    const int configured = Configure();
    if (configured < 0) {
        // Left open, the adapter would stay in use while the status says it is not.
        CloseDevice();
        return configured;
    }
    m_startCode = 0;
    {
        std::lock_guard lock(m_stopLock);
        m_stop = false;
    }
    m_thread = std::thread([this] { Run(); });
    return 1;
}

void CDmxSender::Close()
{
    {
        std::lock_guard lock(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    CloseDevice();
}

void CDmxSender::CloseDevice()
{
    if (!m_open)
        return;
    m_api->close(m_context);
    m_api->freeContext(m_context);
    m_context = nullptr;
    m_open = false;
}

bool CDmxSender::Wait(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_stopLock);
    return !m_stopSignal.wait_for(lock, duration, [this] { return m_stop; });
}

void CDmxSender::SetFrame(std::span<const uint8_t, kSlots> frame)
{
    std::copy(frame.begin(), frame.end(), m_buffers[m_writing].begin());
    m_writing = uint8_t(m_published.exchange(uint8_t(m_writing | kFresh), std::memory_order_acq_rel) & ~kFresh);
}

const CDmxSender::Frame& CDmxSender::TakeNewest()
{
    if (m_published.load(std::memory_order_relaxed) & kFresh)
        m_sending = uint8_t(m_published.exchange(m_sending, std::memory_order_acq_rel) & ~kFresh);
    return m_buffers[m_sending];
}

void CDmxSender::SendFrame(const Frame& frame)
{
    // Break and mark after break come from the two calls back to back.
    m_api->setLineProperty2(m_context, ftdi::kBits8, ftdi::kStopBits2, ftdi::kParityNone, ftdi::kBreakOn);
    m_api->setLineProperty2(m_context, ftdi::kBits8, ftdi::kStopBits2, ftdi::kParityNone, ftdi::kBreakOff);
    m_api->write(m_context, &m_startCode, 1);
    m_api->write(m_context, frame.data(), int(frame.size()));
}

void CDmxSender::Run()
{
    RaisePriority();
    if (!Wait(kSettling))
        return;
    do
        SendFrame(TakeNewest());
    while (Wait(kFramePause));
}
