#pragma once
// The part of a connector that does not depend on its direction: its owner and index,
// its data type, its name and offset from the owner, the ordered list of its links and
// the count of triggers that passed it.
//
// For component authors: a component reads its inputs with the typed R2L_ operations
// of CConnectorIn and sends triggers and downstream calls with the L2R_ operations of
// CConnectorOut. The ten typed values declared here answer, on an input, what arrives
// through its links (merged when there are several) and, on an output, the owner's
// value converted to what the caller asks for.
#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/ProtocolTypes.h"
#include "engine/protocol/SoleRoute.h"
#include "engine/protocol/services/ThreadOwnedCounter.h"

#include <vector>

class CConnectorBase {
public:
    CConnectorBase(CInst* owner, int index, int16_t xOffset, int16_t yOffset);
    CConnectorBase(const CConnectorBase&) = delete;
    CConnectorBase& operator=(const CConnectorBase&) = delete;
    // Inputs and outputs destroy their links in their own destructors (DestroyLinks), while
    // the links can still take themselves out of this connector.
    virtual ~CConnectorBase();

    virtual bool IsInput() const = 0;
    virtual bool IsOutput() const { return !IsInput(); }
    // The name, or the default name of the owner type's connector entry when it is empty.
    virtual CString GetLabel() const { return m_name; }
    virtual CString& SetName(const CString& name);
    // The owner's position plus the offsets, in grid units.
    virtual Gdiplus::PointF GetPosition() const;
    virtual Gdiplus::RectF GetHitRect() const;
    virtual bool IsOwnedBy(const CInst* component) const { return m_owner == component; }
    // The owner's position in its module; -1 (and an invariant message) without owner.
    virtual int16_t GetOwnerIndex() const;
    virtual CInst* GetOwner() const { return m_owner; }
    virtual void SetIndex(int index) { m_index = index; }
    virtual int GetIndex() const { return m_index; }
    // The type's glyph at the connector; (x, y) is the owner's drawing position.
    virtual void Draw(Gdiplus::Graphics* graphics, float zoom, float x, float y, bool highlighted);
    // Remembers the current type as the previous one; a code above 51 or without entry
    // leaves the connector without descriptor (type 0).
    virtual CInOutSymbol* SetType(int type);
    // Inline: every value request through an output converts by it.
    virtual int GetType() const { return m_descriptor ? m_descriptor->GetIndex() : 0; }
    virtual int GetPreviousType() const { return m_previousType; }
    virtual bool IsType(int type) const { return GetType() == type; }
    virtual void SetTypeDescriptor(CInOutSymbol* descriptor) { m_descriptor = descriptor; }
    virtual CInOutSymbol* GetTypeDescriptor() const { return m_descriptor; }
    virtual void RemoveLink(CLink* link) = 0;
    virtual Gdiplus::ARGB GetColour(float amount) const;
    virtual uint64_t GetTriggerCount() const { return m_triggerCount; }
    // The current value as the schematic window shows it.
    virtual CString GetValueText();
    virtual bool BelongsToSoundProcess(CSoundProcess* process) = 0;
    // Counts the trigger; inputs hand it to the owner, outputs send it down their links.
    virtual void L2R_TriggerId(CallId id) { (void)id; m_triggerCount.Increment(); }
    virtual int R2L_GetInt(CallId id) = 0;
    virtual float R2L_GetFloat(CallId id) = 0;
    virtual bool R2L_GetBoolean(CallId id) = 0;
    virtual CString R2L_GetString(CallId id) = 0;
    virtual std::vector<int>* R2L_GetIntArray(CallId id) = 0;
    virtual std::vector<float>* R2L_GetFloatArray(CallId id) = 0;
    virtual std::vector<CString>* R2L_GetStringArray(CallId id) = 0;
    virtual Gdiplus::ARGB* R2L_GetColor(CallId id) = 0;
    virtual Gdiplus::Bitmap* R2L_GetBitmap(CallId id) = 0;
    virtual int R2L_GetOffset(CallId id) = 0;
    // A timed event delivered through the connector.
    virtual void T_Event(CTimedEventBase*) {}

    // ---- The probe (engine/sound/CConnectorStreamProbe.cpp) --------------------------
    // The probe record in the process's data block once it records this connector's
    // value in the width asked for (four doubles, else four floats); null while it does
    // not. A record that recorded something else is set to this connector and starts
    // again with the next sample.
    BYTE* FindProbeRecord(CSoundProcess* process, bool doubleWidth);
    // The last 256 values of the main sound process, oldest first (lanes[j][255] is the
    // newest of lane j), and the lane minima and maxima when asked for. False, copying
    // nothing, while nothing is recorded for the connector. Takes the engine lock.
    bool CopyHistoryFloat(float lanes[4][256], float* minimum, float* maximum);
    bool CopyHistoryDouble(double lanes[4][256], double* minimum, double* maximum);

    // The owner's NextTriggerId; 0 without owner.
    CallId NextTriggerId();
    // The type of the connector at the start of the first link; 0 without link.
    int GetLinkedType() const;
    const CString& GetName() const { return m_name; }
    int16_t GetXOffset() const { return m_xOffset; }
    int16_t GetYOffset() const { return m_yOffset; }
    // Where a module places its port connectors on its edges.
    void SetOffsets(int16_t xOffset, int16_t yOffset)
    {
        m_xOffset = xOffset;
        m_yOffset = yOffset;
    }
    const std::vector<CLink*>& GetLinks() const { return m_links; }
    int GetLinkCount() const { return int(m_links.size()); }
    CLink* GetLink(int index) const;

protected:
    // Destroys every link still in the list (each leaves the other end and the module).
    void DestroyLinks();
    // The link at a position while iterating: null once the list has shrunk below it,
    // since a call passed down a link may change the list.
    CLink* LinkAt(size_t position) const
    {
        return position < m_links.size() ? m_links[position] : nullptr;
    }

    // What a hop of the green road reads comes first, so that it shares few cache lines.
    CInOutSymbol* m_descriptor = nullptr;
    CInst* m_owner;
    int m_index;
    std::vector<CLink*> m_links;
    // The far end of the one link, kept by each kind of connector (SoleRoute.h).
    SoleRoute<CConnectorBase> m_route;
    ThreadOwnedCounter<uint64_t> m_triggerCount;
    CString m_name;
    int16_t m_xOffset;
    int16_t m_yOffset;
    int m_previousType = 0;
};
