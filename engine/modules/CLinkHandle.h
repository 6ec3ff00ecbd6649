#pragma once
// The editor's name for one link: a value holding the link, null when it names none. It
// owns nothing (the module owns its links) and is copied freely; the link geometry
// operations (LinkGeom.h) take it and answer a neutral value for the null handle.
class CLink;

class CLinkHandle {
public:
    CLinkHandle() = default;
    explicit CLinkHandle(CLink* link) : m_link(link) {}

    CLink* Get() const { return m_link; }
    bool IsEmpty() const { return m_link == nullptr; }
    bool operator==(const CLinkHandle& other) const { return m_link == other.m_link; }

private:
    CLink* m_link = nullptr;
};
