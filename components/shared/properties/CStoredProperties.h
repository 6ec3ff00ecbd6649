#pragma once
// The stored part of a control shown on its module's properties panel: the properties flag
// and, when the control keeps one, its relink record. Every such control holds one, whatever
// its base class, so the part is read, kept and written in one place.
#include "components/shared/properties/CPropertiesRelink.h"

#include <memory>

class CInst;

class CStoredProperties {
public:
    struct Record {
        bool on = false;
        std::unique_ptr<CPropertiesRelink> relink;
    };

    explicit CStoredProperties(CInst* owner) : m_owner(owner) {}
    CStoredProperties(const CStoredProperties&) = delete;
    CStoredProperties& operator=(const CStoredProperties&) = delete;
    ~CStoredProperties();

    // The flag, the has-relink byte, then the relink record read with the file version,
    // without touching what is held: a short record fails with the archive's error and
    // keeps nothing half read.
    Record Read(CArchive& ar, int16_t fileVersion) const;
    // A relink of the owner with no module yet.
    std::unique_ptr<CPropertiesRelink> MakeRelink() const;
    // The flag and relink held from now on; a relink whose record was read registers the
    // owner for activation.
    void Adopt(Record record, bool registerRelink);
    // Always the current form; a relink holding a module captures its layout first.
    void Save(CArchive& ar);

    bool IsOn() const { return m_on; }
    CPropertiesRelink* GetRelink() const { return m_relink.get(); }

private:
    CInst* m_owner;
    bool m_on = false;
    std::unique_ptr<CPropertiesRelink> m_relink;
};
