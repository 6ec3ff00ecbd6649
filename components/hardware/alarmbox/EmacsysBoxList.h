#pragma once
// The process's alarm boxes, found by their own number. A box gets the smallest number no
// listed box holds and keeps it while it stays listed, so a box leaving never renumbers
// the others, and a box that connects again keeps its one entry. The list holds shared
// references: a text-message component takes one for the run of its trigger, so a box
// whose component is destroyed meanwhile is closed but never freed under it.
//
// One leaf mutex guards the list; nothing else is taken and nothing fires under it.
#include <memory>
#include <mutex>
#include <vector>

class CEmacsysDevice;

class EmacsysBoxList {
public:
    static EmacsysBoxList& Get();

    // The box's number; a listed box keeps the one it has.
    int Register(const std::shared_ptr<CEmacsysDevice>& box);
    // Every entry of the box.
    void Leave(const CEmacsysDevice* box);
    // Null when no listed box holds the number.
    std::shared_ptr<CEmacsysDevice> Find(int number) const;
    size_t Count() const;

private:
    struct Entry {
        int number;
        std::shared_ptr<CEmacsysDevice> box;
    };

    mutable std::mutex m_mutex;
    std::vector<Entry> m_boxes; // in registration order, under m_mutex
};
