#pragma once
// Float, Int and String queues (first in, first out) and stacks (last in, first out): add, take,
// clear and replace on triggers; the next value, the size and the whole contents on
// pulls. Adding and taking are O(1); the array of output 2 is built from the collection
// only when it is pulled after a change, and stays valid until the next change.
#include "engine/protocol/CInst.h"

#include <deque>
#include <vector>

enum class CollectionOrder { Queue, Stack };

template <class T, CollectionOrder Order> class CValueCollection : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    // Only a link to the array input refills the collection.
    bool WantsValueOnLink(int16_t input) override { return input == 4; }
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

protected:
    // The call id the added value is pulled with.
    virtual CallId AddPullId(CallId trigger) = 0;
    // The first version that stores the contents.
    virtual int16_t FirstStoringVersion() const { return 0; }

private:
    T Next() const { return m_items.empty() ? T() : m_items.front(); }
    std::vector<T>* Contents();
    bool Add(CallId id);
    bool Replace();
    void Push(const T& value);

    std::deque<T> m_items; // in output order: front of the queue, top of the stack first
    std::vector<T> m_contents;
    bool m_contentsStale = false;
};

class CInstFloatQueue final : public CValueCollection<float, CollectionOrder::Queue> {
public:
    using CValueCollection::CValueCollection;

private:
    CallId AddPullId(CallId trigger) override { return trigger; }
};

class CInstFloatStack final : public CValueCollection<float, CollectionOrder::Stack> {
public:
    using CValueCollection::CValueCollection;

private:
    CallId AddPullId(CallId) override { return NextTriggerId(); }
    int16_t FirstStoringVersion() const override { return 110; }
};

class CInstIntQueue final : public CValueCollection<int, CollectionOrder::Queue> {
public:
    using CValueCollection::CValueCollection;

private:
    CallId AddPullId(CallId) override { return NextTriggerId(); }
};

class CInstIntStack final : public CValueCollection<int, CollectionOrder::Stack> {
public:
    using CValueCollection::CValueCollection;

private:
    CallId AddPullId(CallId) override { return NextTriggerId(); }
};

class CInstStringQueue final : public CValueCollection<CString, CollectionOrder::Queue> {
public:
    using CValueCollection::CValueCollection;

private:
    CallId AddPullId(CallId) override { return NextTriggerId(); }
};

class CInstStringStack final : public CValueCollection<CString, CollectionOrder::Stack> {
public:
    using CValueCollection::CValueCollection;

private:
    CallId AddPullId(CallId) override { return NextTriggerId(); }
};
