/*
 * Keeps the values in a deque in output order, so taking and peeking use its front for queues and
 * stacks alike. L2R_TriggerId changes the deque, marks the array copy stale and then fires; a
 * trigger that changed nothing fires nothing. The pulls leave the deque alone, and output 2 goes
 * through Contents, which rebuilds its copy on demand. SaveBin and LoadBin rely on Push to restore
 * the order.
 */
#include "components/data/arrays/CInstQueuesStacks.h"

#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "components/data/base/StoredArray.h"

#include <type_traits>

namespace {

enum CollectionInput : int16_t { kValue = 0, kAdd = 1, kTake = 2, kClear = 3, kArray = 4 };

} // namespace

// Adding 1, 2, 3 leaves 1, 2, 3 in a queue but 3, 2, 1 in a stack, so m_items.front() is the next
// value in both.
template <class T, CollectionOrder Order> void CValueCollection<T, Order>::Push(const T& value)
{
    if constexpr (Order == CollectionOrder::Queue)
        m_items.push_back(value);
    else
        m_items.push_front(value);
}

template <class T, CollectionOrder Order> bool CValueCollection<T, Order>::Add(CallId id)
{
    const T value = PullNumber<T>(GetInputConnector(kValue), AddPullId(id));
    return TryChange([&] { Push(value); });
}

// Element 0 of the array becomes the front of a queue or the top of a stack.
template <class T, CollectionOrder Order> bool CValueCollection<T, Order>::Replace()
{
    // The array belongs to whoever answers the pull, so its elements are copied at once. A null
    // answer leaves the contents alone; an empty array empties them and still counts as a change.
    const std::vector<T>* source = PullNumberArray<T>(GetInputConnector(kArray), NextTriggerId());
    if (!source)
        return false;
    return TryChange([&] { m_items.assign(source->begin(), source->end()); });
}

template <class T, CollectionOrder Order>
void CValueCollection<T, Order>::L2R_TriggerId(CallId id, int16_t input)
{
    bool changed = false;
    switch (input) {
    case kAdd: changed = Add(id); break;
    case kTake:
        // The removed value is not kept: once the outputs fire, output 0 already answers the value
        // behind it, so a reader has to pull before it takes.
        changed = !m_items.empty();
        if (changed)
            m_items.pop_front();
        break;
    case kClear:
        // Unlike a take, a clear fires even when the collection was already empty.
        m_items.clear();
        changed = true;
        break;
    case kArray: changed = Replace(); break;
    default: break;
    }
    if (!changed)
        return;
    // Set before firing, because a component reached by the trigger may pull output 2 at once and
    // would otherwise get the old array.
    m_contentsStale = true;
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 1, 2});
}

template <class T, CollectionOrder Order> int CValueCollection<T, Order>::R2L_GetInt(CallId, int16_t output)
{
    if (output == 1)
        return int(m_items.size());
    // Next() returns T, so this branch is compiled for the Int kinds only; the other pulls use the
    // same pattern.
    if constexpr (std::is_same_v<T, int>)
        if (output == 0)
            return Next();
    return 0;
}

template <class T, CollectionOrder Order> float CValueCollection<T, Order>::R2L_GetFloat(CallId, int16_t output)
{
    if constexpr (std::is_same_v<T, float>)
        if (output == 0)
            return Next();
    return 0.0f;
}

template <class T, CollectionOrder Order>
std::vector<float>* CValueCollection<T, Order>::R2L_GetFloatArray(CallId, int16_t output)
{
    if constexpr (std::is_same_v<T, float>)
        if (output == 2)
            return Contents();
    return nullptr;
}

template <class T, CollectionOrder Order>
std::vector<int>* CValueCollection<T, Order>::R2L_GetIntArray(CallId, int16_t output)
{
    if constexpr (std::is_same_v<T, int>)
        if (output == 2)
            return Contents();
    return nullptr;
}

template <class T, CollectionOrder Order> CString CValueCollection<T, Order>::R2L_GetString(CallId, int16_t output)
{
    if constexpr (std::is_same_v<T, CString>)
        if (output == 0)
            return Next();
    return CString();
}

template <class T, CollectionOrder Order>
std::vector<CString>* CValueCollection<T, Order>::R2L_GetStringArray(CallId, int16_t output)
{
    if constexpr (std::is_same_v<T, CString>)
        if (output == 2)
            return Contents();
    return nullptr;
}

template <class T, CollectionOrder Order> std::vector<T>* CValueCollection<T, Order>::Contents()
{
    // If memory runs out the flag stays set, so this pull answers null and the next one tries
    // again.
    if (m_contentsStale && TryChange([&] { m_contents.assign(m_items.begin(), m_items.end()); }))
        m_contentsStale = false;
    return m_contentsStale ? nullptr : &m_contents;
}

// Oldest first: a queue from its front, a stack from its bottom.
template <class T, CollectionOrder Order> void CValueCollection<T, Order>::SaveBin(CArchive& ar)
{
    ar << INT(m_items.size());
    // A stack held as 3, 2, 1 is written as 1, 2, 3, which Push turns back into 3, 2, 1 on
    // loading.
    if constexpr (Order == CollectionOrder::Queue)
        for (const T& value : m_items)
            ar << value;
    else
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
            ar << *it;
}

// Each stored element is added as if pushed, so the last becomes the back or the top.
template <class T, CollectionOrder Order>
void CValueCollection<T, Order>::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion < FirstStoringVersion())
        return;
    for (const T& value : ReadStoredElements<T>(ar))
        Push(value);
    m_contentsStale = true;
}

// The member bodies exist only in this source file, so each element type and order in use needs
// its instantiation here to link.
template class CValueCollection<float, CollectionOrder::Queue>;
template class CValueCollection<float, CollectionOrder::Stack>;
template class CValueCollection<int, CollectionOrder::Queue>;
template class CValueCollection<int, CollectionOrder::Stack>;
template class CValueCollection<CString, CollectionOrder::Queue>;
template class CValueCollection<CString, CollectionOrder::Stack>;
