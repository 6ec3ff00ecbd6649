#pragma once
// Shows, on the window path and so outside the engine lock, that a poly end point's
// section code did not fit; an end point destroyed meanwhile shows nothing.
#include "engine/protocol/services/CTimedEventBase.h"

class CInstStreamPolyToMonoBase;

class CTimedEventSectionReport : public CTimedEventBase {
public:
    explicit CTimedEventSectionReport(CInstStreamPolyToMonoBase* endPoint);
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("SectionReport"); }
    void Execute() override;
};
