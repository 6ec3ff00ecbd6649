#pragma once
// A component's inner state as a whole (a text, a colour, a path): what GetData answers
// and SetData applies, so that a change of it can be applied now and undone later.
#include <memory>

class CStateData {
public:
    virtual ~CStateData() = default;
    // A new record of the same class and content.
    virtual std::unique_ptr<CStateData> Clone() const = 0;

protected:
    CStateData() = default;
    CStateData(const CStateData&) = default;
    CStateData& operator=(const CStateData&) = default;
};
