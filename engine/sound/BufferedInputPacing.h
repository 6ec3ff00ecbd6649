#pragma once
// Whether buffered inputs fed by threads of their own (media decoded in real time) wait,
// before each block, until they hold the block's frames. Off in every deliverable: only
// a test build's host turns it on, so that it plays as fast as the feed delivers, never
// faster, as a host's audio clock does, with no race between the two. The limit bounds
// each wait; a feed that does not deliver within it is taken as ended.
#include <chrono>
#include <optional>

class BufferedInputPacing {
public:
    // A limit of zero turns the waits off again.
    static void Enable(std::chrono::milliseconds limit);
    // The limit while the waits are on.
    static std::optional<std::chrono::milliseconds> Limit();
};
