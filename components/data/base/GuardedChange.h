#pragma once
// An array change that may run out of memory: the change either happens whole or not at
// all (the standard containers keep their old contents when a growth throws), and the
// failure never leaves the component.
#include <new>
#include <stdexcept>
#include <utility>

template <class Change> bool TryChange(Change&& change)
{
    try {
        std::forward<Change>(change)();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
