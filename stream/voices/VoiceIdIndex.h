#pragma once
// Which lanes of a voice source's blocks were given a voice id: an open-addressed table of
// (id, lane key) pairs, an id may have several, made at construction with room for every
// lane, so adding, removing and looking up cost a constant on average and allocate nothing.
// A lane key is the owner's (4 x block slot + lane). Id 0 is never kept.
//
// Not locked: its owner keeps it under the engine lock.
#include <cstddef>
#include <cstdint>
#include <vector>

class VoiceIdIndex {
public:
    // Room for `lanes` pairs at most half full.
    explicit VoiceIdIndex(int lanes) : m_entries(TableSize(lanes)) {}

    // False when the table is full (the pair is then not kept).
    bool Add(int32_t id, int laneKey)
    {
        if (id == 0 || m_count + 1 > m_entries.size() / 2)
            return false;
        size_t at = Home(id);
        while (m_entries[at].id != 0)
            at = Next(at);
        m_entries[at] = Entry{id, laneKey};
        ++m_count;
        return true;
    }

    void Remove(int32_t id, int laneKey)
    {
        if (id == 0)
            return;
        for (size_t at = Home(id); m_entries[at].id != 0; at = Next(at)) {
            if (m_entries[at].id == id && m_entries[at].laneKey == laneKey) {
                Erase(at);
                return;
            }
        }
    }

    // f(laneKey) for every pair of the id.
    template <class F> void ForEach(int32_t id, F f) const
    {
        if (id == 0)
            return;
        for (size_t at = Home(id); m_entries[at].id != 0; at = Next(at))
            if (m_entries[at].id == id)
                f(m_entries[at].laneKey);
    }

    void Clear()
    {
        for (Entry& entry : m_entries)
            entry = Entry{};
        m_count = 0;
    }

private:
    struct Entry {
        int32_t id = 0;
        int laneKey = 0;
    };

    static size_t TableSize(int lanes)
    {
        size_t size = 16;
        while (size < size_t(lanes) * 2)
            size *= 2;
        return size;
    }
    size_t Home(int32_t id) const
    {
        return size_t((uint32_t(id) * 2654435761u) & uint32_t(m_entries.size() - 1));
    }
    size_t Next(size_t at) const { return (at + 1) & (m_entries.size() - 1); }
    // Linear probing's deletion: later entries of the run move back into the hole.
    void Erase(size_t hole)
    {
        --m_count;
        for (size_t at = Next(hole);; at = Next(at)) {
            if (m_entries[at].id == 0)
                break;
            const size_t home = Home(m_entries[at].id);
            // Moves back unless its home lies cyclically in (hole, at].
            const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (stays)
                continue;
            m_entries[hole] = m_entries[at];
            hole = at;
        }
        m_entries[hole] = Entry{};
    }

    std::vector<Entry> m_entries;
    size_t m_count = 0;
};
