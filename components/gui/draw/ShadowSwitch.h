#pragma once
// Whether the standard component bodies draw their shadows: on for the schematic, off
// while the toolbox draws its images of components. One switch for the whole process,
// since every schematic and the toolbox draw through the same layer.

bool AreShadowsDrawn();
void SetShadowsDrawn(bool on);

// Turns shadows off for its lifetime and puts back what was there before.
class ShadowsOffScope {
public:
    ShadowsOffScope();
    ~ShadowsOffScope();
    ShadowsOffScope(const ShadowsOffScope&) = delete;
    ShadowsOffScope& operator=(const ShadowsOffScope&) = delete;

private:
    bool m_before;
};
