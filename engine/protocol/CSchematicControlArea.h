#pragma once
// The window-area answer of a view chain: where a module front panel appears in the
// window showing it, at which zoom and in which window.
#include "engine/protocol/ProtocolTypes.h"

class ISchematicControlParent;

class CSchematicControlArea {
public:
    explicit CSchematicControlArea(CInst* owner) : m_owner(owner) {}
    virtual ~CSchematicControlArea() = default;

    // The module front panel that answers with this area.
    virtual CInst* GetOwner() const { return m_owner; }
    virtual void SetRect(const Gdiplus::RectF& rect) { m_rect = rect; }
    virtual Gdiplus::RectF GetRect() const { return m_rect; }
    virtual void SetZoom(float zoom) { m_zoom = zoom; }
    virtual float GetZoom() const { return m_zoom; }
    virtual void SetParent(ISchematicControlParent* parent) { m_parent = parent; }
    virtual ISchematicControlParent* GetParent() const { return m_parent; }

private:
    CInst* m_owner;
    Gdiplus::RectF m_rect; // window pixels
    float m_zoom = 8.0f;
    ISchematicControlParent* m_parent = nullptr;
};
