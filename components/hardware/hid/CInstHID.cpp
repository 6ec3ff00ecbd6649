#include "components/hardware/hid/CInstHID.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

enum Input { inIndex = 0, inConnect = 1, inDisconnect = 2, inText = 3, inSend = 4, inRefresh = 5 };
enum Output { outConnected = 0, outProducts = 1, outManufacturers = 2, outIds = 3, outReport = 4 };

} // namespace

CInstHID::CInstHID(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstHID::~CInstHID() = default; // the device closes itself

CString CInstHID::GetTypeName() { return LoadStringResource(22437); }
CString CInstHID::GetTypeDescription() { return LoadStringResource(22436); }

void CInstHID::Unregister()
{
    CInstIOComponentTickerBase::Unregister();
    m_device.Close();
    m_connected = false;
    m_lastReport.Empty();
}

void CInstHID::OnAttach()
{
    RefreshDeviceList();
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
}

bool CInstHID::WantsValueOnLink(int16_t)
{
    return false;
}

bool CInstHID::R2L_GetBoolean(CallId, int16_t output)
{
    return output == outConnected && m_connected;
}

CString CInstHID::R2L_GetString(CallId, int16_t output)
{
    return output == outReport ? m_lastReport : CString();
}

std::vector<CString>* CInstHID::R2L_GetStringArray(CallId, int16_t output)
{
    switch (output) {
    case outProducts: return &m_products;
    case outManufacturers: return &m_manufacturers;
    case outIds: return &m_ids;
    default: return nullptr;
    }
}

void CInstHID::L2R_TriggerId(CallId, int16_t input)
{
    switch (input) {
    case inConnect: Connect(-1); break;
    case inDisconnect:
        Disconnect();
        Fire(outReport);
        break;
    case inSend:
        if (m_device.IsOpen()) {
            CConnectorIn* connector = GetInputConnector(inText);
            m_device.WriteReport(connector ? connector->R2L_GetString(NextTriggerId()) : CString());
        }
        break;
    case inRefresh:
        RefreshDeviceList();
        Fire(outProducts);
        Fire(outManufacturers);
        Fire(outIds);
        break;
    default: break;
    }
}

void CInstHID::Tick()
{
    m_device.CloseIfReadFailed();
    if (m_connected && !IsOpen()) {
        m_connected = false;
        Fire(outConnected);
        OnDisconnected();
    }
    if (IsOpen())
        Poll();
}

void CInstHID::Disconnect()
{
    if (!m_device.IsOpen())
        return;
    m_device.Close();
    m_connected = false;
    m_lastReport.Empty();
    Fire(outConnected);
}

void CInstHID::OnReport(const CString&)
{
    Fire(outReport);
}

bool CInstHID::QueueReport(const CString& text)
{
    if (!m_device.IsOpen())
        return false;
    m_device.QueueReport(text);
    return true;
}

void CInstHID::RemoveQueuedReports(const CString& text)
{
    m_device.RemoveQueued(text);
}

bool CInstHID::IsOpen()
{
    return m_device.IsOpen();
}

CString CInstHID::GetLastReport()
{
    return m_device.GetLastReport();
}

bool CInstHID::Connect(int index)
{
    NextTriggerId();
    Disconnect();
    if (index < 0) {
        CConnectorIn* connector = GetInputConnector(inIndex);
        index = connector ? connector->R2L_GetInt(NextTriggerId()) : -1;
        if (index < 0)
            return m_connected;
    }
    if (size_t(index) >= m_ids.size())
        return m_connected;
    m_device.Start(index);
    if (m_device.IsOpen()) {
        m_connected = true;
        Fire(outConnected);
    }
    return m_connected;
}

void CInstHID::RefreshDeviceList()
{
    m_products.clear();
    m_manufacturers.clear();
    m_ids.clear();
    for (HidListing& listing : m_device.Enumerate()) {
        m_products.push_back(listing.product);
        m_manufacturers.push_back(listing.manufacturer);
        m_ids.push_back(listing.id);
    }
}

void CInstHID::Poll()
{
    const CString text = GetLastReport();
    if (text != m_lastReport) {
        m_lastReport = text;
        OnReport(CString(text));
    }
    AfterPoll();
}

void CInstHID::Fire(int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(NextTriggerId());
}
