#pragma once
// What the engine reads of a component type's catalogue entry, and where it finds the
// entries and the factory. The component type catalogue implements the record and
// installs both look-ups when it starts; until one is installed a component has no type
// record and the factory creates nothing. Test benches install small catalogues of
// their own.
#include "engine/protocol/ProtocolTypes.h"

class CInOutSymbol;

class ITypeRecord {
public:
    virtual ~ITypeRecord() = default;

    // The component type id (0..1199).
    virtual int GetTypeId() const = 0;
    // The box of the component relative to its position, in grid units.
    virtual Gdiplus::RectF GetBounds() const = 0;
    // The type flags; bit 3 (8) marks a superseded type.
    virtual DWORD GetFlags() const = 0;

    // The connector entries, in index order: their declared data type, default name and
    // offset from the component's position (grid units).
    virtual int GetInputCount() const = 0;
    virtual int GetOutputCount() const = 0;
    virtual CInOutSymbol* GetInputSymbol(int index) const = 0;
    virtual CInOutSymbol* GetOutputSymbol(int index) const = 0;
    virtual CString GetInputName(int index) const = 0;
    virtual CString GetOutputName(int index) const = 0;
    virtual Gdiplus::PointF GetInputOffset(int index) const = 0;
    virtual Gdiplus::PointF GetOutputOffset(int index) const = 0;

    // The symbol's glyphs at (x, y) grid units, or their shadows in the shadow pass.
    virtual void DrawGlyphs(Gdiplus::Graphics* graphics, float zoom, float x, float y,
                            bool shadowPass) const = 0;

    // The declared type of an entry, 0 for an index without entry.
    int GetInputType(int index) const;
    int GetOutputType(int index) const;
    // Whether any input or output entry has that connector type.
    bool HasConnectorType(int type) const;

    // The connector objects of a component, one per entry, appended in index order.
    void CreateOutputConnectors(CInst* owner, std::vector<CConnectorOut*>& outputs) const;
    void CreateInputConnectors(CInst* owner, std::vector<CConnectorIn*>& inputs) const;
};

using TypeRecordLookup = const ITypeRecord* (*)(int typeId);
using InstCreateByIdFunc = CInst* (*)(int typeId, CSynth* synth, CInstCustom* parent, int x,
                                      int y);

// The record of a type id, or null (no catalogue installed, or no entry).
const ITypeRecord* GetTypeRecord(int typeId);
// Installs the catalogue's look-up (null: none); returns the one it replaces.
TypeRecordLookup SetTypeRecordLookup(TypeRecordLookup lookup);

// A new component of the type, in the module, through the installed factory; null for a
// type id the factory does not create or when no factory is installed.
CInst* CreateInstanceOfType(CInstCustom* module, int typeId, CSynth* synth, int x, int y);
// Installs the factory (null: none); returns the one it replaces.
InstCreateByIdFunc SetInstFactory(InstCreateByIdFunc factory);
