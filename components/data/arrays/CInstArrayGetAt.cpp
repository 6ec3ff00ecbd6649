#include "components/data/arrays/CInstArrayGetAt.h"

#include "components/data/base/GreenRoad.h"

namespace {

// Schematics before this version store no element: it is read once after loading.
constexpr int16_t kFirstElementVersion = 94;

} // namespace

template <class T> void CArrayElementReader<T>::ReadElement()
{
    const std::vector<T>* values = PullNumberArray<T>(GetInputConnector(0), NextTriggerId());
    CConnectorIn* in = GetInputConnector(1);
    const int index = in ? in->R2L_GetInt(NextTriggerId()) : 0;
    m_element = values && index >= 0 && size_t(index) < values->size() ? (*values)[size_t(index)] : T();
}

template <class T> void CArrayElementReader<T>::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 2)
        return;
    RenewCallId(&id);
    ReadElement();
    FireOutputs(*this, id, {0, 1});
}

template <class T> void CArrayElementReader<T>::OnAttach()
{
    CInst::OnAttach();
    if (!m_refreshOnAttach)
        return;
    m_refreshOnAttach = false;
    ReadElement();
}

template <class T> void CArrayElementReader<T>::SaveBin(CArchive& ar)
{
    ar << m_element;
}

template <class T> void CArrayElementReader<T>::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion >= kFirstElementVersion) {
        ar >> m_element;
        return;
    }
    m_refreshOnAttach = true;
    TrackNewInstance();
}

template class CArrayElementReader<float>;
template class CArrayElementReader<int>;
