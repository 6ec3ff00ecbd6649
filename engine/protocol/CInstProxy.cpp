/*
 * Counts the references that keep a proxy alive; CInstRef takes and drops them as it is copied and
 * destroyed.
 */
#include "engine/protocol/CInstProxy.h"

#include "engine/protocol/CInst.h"

CInstProxy* CInstProxy::AddRef()
{
    m_references.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void CInstProxy::Release()
{
    // Release ordering lets the deleting thread see what other threads did before dropping theirs.
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

CInstRef::CInstRef(CInst* component) : m_proxy(component ? component->GetProxy()->AddRef() : nullptr) {}

CInstRef::CInstRef(const CInstRef& other) : m_proxy(other.m_proxy ? other.m_proxy->AddRef() : nullptr) {}

CInstRef& CInstRef::operator=(const CInstRef& other)
{
    // Taking the new reference first keeps self-assignment from freeing the proxy.
    if (other.m_proxy)
        other.m_proxy->AddRef();
    if (m_proxy)
        m_proxy->Release();
    m_proxy = other.m_proxy;
    return *this;
}

CInstRef::~CInstRef()
{
    if (m_proxy)
        m_proxy->Release();
}

bool CInstRef::Refers(const CInst* component) const
{
    return m_proxy && component && component->GetProxy() == m_proxy;
}
