#pragma once
// Lets a front panel take files dragged onto an area of it: it filters the dragged paths
// by extension (and folders when asked), reports the accepted paths, the point, whether
// acceptable files are over the area, and fires a trigger at the drop. Nothing is saved.
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMouseEvent.h"

#include <vector>

class CInstMouseDropFiles : public CInst {
public:
    using CInst::CInst;

    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;

    // The paths of files that pass: filter is a comma-separated list of patterns (only the
    // extension part counts, "*.WAV" is ".wav"); an empty one passes every file. Existing
    // folders pass only with folders on. At most max(limit, 1) paths, in their order.
    static std::vector<CString> Filter(const std::vector<CString>& paths, const CString& filter, bool folders,
                                       int limit);

private:
    void Send(int16_t output, CallId id);

    float m_x = 0;
    float m_y = 0;
    std::vector<CString> m_paths;
    bool m_over = false;
};
