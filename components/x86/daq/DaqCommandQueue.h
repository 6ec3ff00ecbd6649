#pragma once
// The writes a DAQ component hands from its triggering threads (UI, audio, scheduler) to
// its UI thread, in the order they were posted. Posting takes no lock and allocates
// nothing, from any number of threads at once; only the UI thread takes them out. A full
// queue refuses the command (the poster keeps going: the audio path never waits).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

struct DaqCommand {
    enum class Kind : uint8_t { boardNumber, configure, analogOutput, digitalBit, counterReset };
    Kind kind = Kind::boardNumber;
    int32_t index = 0; // the channel or line
    int32_t value = 0;
};

class DaqCommandQueue {
public:
    static constexpr size_t kCapacity = 1024;

    DaqCommandQueue();
    DaqCommandQueue(const DaqCommandQueue&) = delete;
    DaqCommandQueue& operator=(const DaqCommandQueue&) = delete;

    // Any thread; false when the queue is full.
    bool Push(const DaqCommand& command);
    // The UI thread alone; false when the queue is empty.
    bool Pop(DaqCommand& command);

private:
    struct Cell {
        std::atomic<size_t> sequence{0};
        DaqCommand command;
    };

    std::array<Cell, kCapacity> m_cells;
    alignas(64) std::atomic<size_t> m_tail{0};
    alignas(64) std::atomic<size_t> m_head{0};
};
