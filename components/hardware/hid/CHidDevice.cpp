#include "components/hardware/hid/CHidDevice.h"

#include "components/hardware/HexText.h"
#include "platform/mfc/Cp1252.h"

#include <algorithm>
#include <utility>

namespace {

// Device strings shown in the lists: Windows-1252, at most 255 bytes.
constexpr int kMaxStringBytes = 255;
constexpr int kMaxReportText = 128;

CString DeviceString(const wchar_t* text)
{
    CString result;
    for (int n = 0; text && text[n] && n < kMaxStringBytes; ++n)
        result += char(cp1252::FromUnicode(char32_t(text[n])));
    return result;
}

CString HardwareId(const HidDeviceInfo& info)
{
    CString id;
    id.Format("vid_%04x&pid_%04x&rev_%04x", unsigned(info.vendorId), unsigned(info.productId),
              unsigned(info.releaseNumber));
    return id;
}

// Both handles of a path, closed again unless released.
class HandlePair {
public:
    HandlePair(const HidApi& api, const char* path)
        : m_api(api), m_write(api.openPath(path)), m_read(m_write ? api.openPath(path) : nullptr)
    {
    }
    ~HandlePair()
    {
        if (m_read)
            m_api.close(m_read);
        if (m_write)
            m_api.close(m_write);
    }
    HandlePair(const HandlePair&) = delete;
    HandlePair& operator=(const HandlePair&) = delete;

    bool Opened() const { return m_read != nullptr; }
    void Release(HidDeviceHandle*& write, HidDeviceHandle*& read)
    {
        write = std::exchange(m_write, nullptr);
        read = std::exchange(m_read, nullptr);
    }

private:
    const HidApi& m_api;
    HidDeviceHandle* m_write;
    HidDeviceHandle* m_read;
};

// Walks the library's list of present devices and frees it.
template <class F>
void ForEachPresent(const HidApi& api, F&& visit)
{
    HidDeviceInfo* devices = api.enumerate(0, 0);
    for (const HidDeviceInfo* info = devices; info; info = info->next) {
        if (info->path && visit(*info))
            break;
    }
    if (devices)
        api.freeEnumeration(devices);
}

} // namespace

CHidDevice::~CHidDevice()
{
    Close();
}

std::vector<HidListing> CHidDevice::Enumerate()
{
    std::vector<HidListing> listings;
    m_listed.clear();
    if (!m_api)
        m_api = BindHidApi();
    if (!m_api)
        return listings;
    ForEachPresent(*m_api, [&](const HidDeviceInfo& info) {
        if (HandlePair(*m_api, info.path).Opened()) {
            listings.push_back({DeviceString(info.product), DeviceString(info.manufacturer), HardwareId(info)});
            m_listed.push_back({info.path, listings.back().id});
        }
        return false;
    });
    return listings;
}

bool CHidDevice::Open(int index)
{
    if (!m_api || index < 0 || size_t(index) >= m_listed.size() || IsOpen())
        return false;
    const Remembered& wanted = m_listed[size_t(index)];
    ForEachPresent(*m_api, [&](const HidDeviceInfo& info) {
        if (wanted.path != info.path || HardwareId(info) != wanted.id)
            return false;
        HandlePair handles(*m_api, info.path);
        if (handles.Opened()) {
            handles.Release(m_writeHandle, m_readHandle);
            m_readFailed.store(false);
            m_writeOutstanding.store(false);
            m_open.store(true, std::memory_order_release);
        }
        return true;
    });
    return IsOpen();
}

void CHidDevice::Start(int index)
{
    if (!Open(index))
        return;
    m_stop.store(false);
    m_reader = std::thread([this] { Run(); });
}

void CHidDevice::Close()
{
    m_stop.store(true);
    if (m_reader.joinable())
        m_reader.join();
    CloseHandles();
    m_open.store(false, std::memory_order_release);
    m_readFailed.store(false);
    m_writeOutstanding.store(false);
    {
        std::lock_guard lock(m_queueMutex);
        m_sendQueue.clear();
    }
    std::lock_guard lock(m_reportMutex);
    m_lastReport.Empty();
}

void CHidDevice::CloseIfReadFailed()
{
    if (m_readFailed.load())
        Close();
}

void CHidDevice::CloseHandles()
{
    if (m_readHandle)
        m_api->close(std::exchange(m_readHandle, nullptr));
    if (m_writeHandle)
        m_api->close(std::exchange(m_writeHandle, nullptr));
}

bool CHidDevice::WriteReport(const CString& text)
{
    CloseIfReadFailed();
    if (!IsOpen())
        return false;
    return WriteNow(text);
}

bool CHidDevice::WriteNow(const CString& text)
{
    bool expected = false;
    if (!m_writeOutstanding.compare_exchange_strong(expected, true))
        return false;
    unsigned char report[kReportBytes] = {};
    const std::vector<uint8_t> bytes =
        HexTextToBytes(std::string_view(text.GetString(), size_t(std::min(text.GetLength(), kMaxReportText))));
    std::copy(bytes.begin(), bytes.end(), report + 1);
    std::lock_guard lock(m_writeMutex);
    return m_api->write(m_writeHandle, report, kReportBytes) == int(kReportBytes);
}

void CHidDevice::QueueReport(const CString& text)
{
    std::lock_guard lock(m_queueMutex);
    m_sendQueue.push_back(text);
}

void CHidDevice::RemoveQueued(const CString& text)
{
    std::lock_guard lock(m_queueMutex);
    std::erase_if(m_sendQueue, [&](const CString& queued) { return queued.Find(text) >= 0; });
}

CString CHidDevice::GetLastReport() const
{
    std::lock_guard lock(m_reportMutex);
    return m_lastReport;
}

void CHidDevice::Run()
{
    while (!m_stop.load()) {
        SendNextQueued();
        if (!ReadReport())
            return; // the device is gone: the UI thread closes it on its next tick
    }
}

void CHidDevice::SendNextQueued()
{
    if (m_writeOutstanding.load())
        return; // the next report waits for the answer to the last one
    CString text;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_sendQueue.empty())
            return;
        text = m_sendQueue.front();
        m_sendQueue.pop_front();
    }
    if (!text.IsEmpty() && !m_readFailed.load())
        WriteNow(text);
}

bool CHidDevice::ReadReport()
{
    unsigned char buffer[kReportBytes] = {};
    const int n = m_api->readTimeout(m_readHandle, buffer, kReportBytes, kReadSliceMs);
    if (n == 0)
        return true;
    if (n < 0) {
        m_readFailed.store(true);
        m_readCount.fetch_add(1, std::memory_order_release);
        return false;
    }
    CString text;
    for (int i = 0; i < n; ++i)
        text += ByteToHexText(buffer[i]);
    {
        std::lock_guard lock(m_reportMutex);
        m_lastReport = text;
    }
    m_writeOutstanding.store(false);
    m_readCount.fetch_add(1, std::memory_order_release);
    return true;
}
