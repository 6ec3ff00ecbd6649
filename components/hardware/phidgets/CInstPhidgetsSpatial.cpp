#include "components/hardware/phidgets/CInstPhidgetsSpatial.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "engine/events/SyncEvent.h"

#include <cstring>

namespace {

enum Input { inDataRate = 2, inZeroGyro = 3 };
enum Output { outFirstCount = 1, outFirstReading = 4, outTiltX = 13, outTiltY, outHeading };
constexpr int kNameId = 24151;
constexpr double kFieldLimit = 1000; // a field reading this large is no reading
static_assert(sizeof(PhidgetSpatialRecord) == sizeof(SyncSpatialRecord));

} // namespace

CInstPhidgetsSpatial::CInstPhidgetsSpatial(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsSpatial::GetTypeName() { return LoadStringResource(kNameId); }
CString CInstPhidgetsSpatial::GetTypeDescription() { return LoadStringResource(kNameId - 1); }

bool CInstPhidgetsSpatial::IsSupportedDevice(int deviceId)
{
    return deviceId == 51 || deviceId == 127;
}

void CInstPhidgetsSpatial::CreateHandle()
{
    Api().CPhidgetSpatial_create(HandleCell());
}

void CInstPhidgetsSpatial::SetHandlers()
{
    Api().CPhidgetSpatial_set_OnSpatialData_Handler(Handle(), &DataCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsSpatial::DataCallback(PhidgetHandle, void* context, PhidgetSpatialRecord** records, int count)
{
    if (!records || count < 1 || !records[0])
        return 0;
    PhidgetSpatialRecord first;
    std::memcpy(&first, records[0], sizeof first); // only the first record of a callback is used
    return WithOwner<CInstPhidgetsSpatial>(context, [&](CInstPhidgetsSpatial& spatial) { spatial.OnSpatialData(first); });
}

void CInstPhidgetsSpatial::OnSpatialData(const PhidgetSpatialRecord& record)
{
    SyncSpatialRecord carried;
    std::memcpy(&carried, &record, sizeof carried);
    PostSyncEvent(new SyncEventSpatial(&carried, kRecordTag));
}

int CInstPhidgetsSpatial::DataRate(int milliseconds)
{
    const int d = int(float(milliseconds) * 0.125f + 0.5f) * 8;
    return d < 1 ? 8 : d;
}

void CInstPhidgetsSpatial::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != inDataRate && input != inZeroGyro) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !Handle())
        return;
    if (input == inDataRate)
        Api().CPhidgetSpatial_setDataRate(Handle(), DataRate(InputInt(*this, inDataRate)));
    else
        Api().CPhidgetSpatial_zeroGyro(Handle());
}

void CInstPhidgetsSpatial::OnSyncEvent(SyncEvent* event)
{
    if (event && event->GetCode() == kRecordTag && event->GetSpatial()) {
        PhidgetSpatialRecord record;
        std::memcpy(&record, event->GetSpatial(), sizeof record);
        StoreRecord(record);
        for (int output = outFirstReading; output <= outHeading; ++output)
            Fire(output);
        return;
    }
    CInstPhidgets::OnSyncEvent(event);
    if (event && event->GetCode() == kAttachTag)
        ReadAxisCounts();
}

void CInstPhidgetsSpatial::StoreRecord(const PhidgetSpatialRecord& record)
{
    const double* field = record.magneticField;
    if (field[0] < kFieldLimit && field[1] < kFieldLimit && field[2] < kFieldLimit) {
        m_record = record;
    } else {
        std::memcpy(m_record.acceleration, record.acceleration, sizeof record.acceleration);
        std::memcpy(m_record.angularRate, record.angularRate, sizeof record.angularRate);
    }
    const double* a = m_record.acceleration;
    const double* m = m_record.magneticField;
    m_orientation.Add({a[0], a[1], a[2]}, {m[0], m[1], m[2]});
}

void CInstPhidgetsSpatial::ReadAxisCounts()
{
    if (PhidgetHandle h = Handle()) {
        int count = 0;
        if (Api().CPhidgetSpatial_getAccelerationAxisCount(h, &count) == 0)
            m_axisCounts[0] = count;
        if (Api().CPhidgetSpatial_getGyroAxisCount(h, &count) == 0)
            m_axisCounts[1] = count;
        if (Api().CPhidgetSpatial_getCompassAxisCount(h, &count) == 0)
            m_axisCounts[2] = count;
    }
    for (int output = outFirstCount; output < outFirstCount + 3; ++output)
        Fire(output);
}

int CInstPhidgetsSpatial::R2L_GetInt(CallId, int16_t output)
{
    return output >= outFirstCount && output < outFirstCount + 3 ? m_axisCounts[size_t(output - outFirstCount)] : 0;
}

float CInstPhidgetsSpatial::R2L_GetFloat(CallId, int16_t output)
{
    if (output >= outFirstReading && output < outTiltX) {
        const int k = output - outFirstReading;
        const double* readings[] = {m_record.acceleration, m_record.angularRate, m_record.magneticField};
        return float(readings[k / 3][k % 3]);
    }
    switch (output) {
    case outTiltX: return m_orientation.TiltX();
    case outTiltY: return m_orientation.TiltY();
    case outHeading: return m_orientation.Heading();
    default: return 0;
    }
}
