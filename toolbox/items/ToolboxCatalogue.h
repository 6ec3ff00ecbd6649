#pragma once
// What the toolbox reads of the component type catalogue beyond a type's record: the
// caption it searches by and the tags it groups by. The process catalogue answers unless
// a test hands the toolbox one of its own.
#include "platform/mfc/CString.h"

#include <vector>

class IToolboxCatalogue {
public:
    virtual ~IToolboxCatalogue() = default;
    // Whether the type has a catalogue entry.
    virtual bool HasEntry(int typeId) const = 0;
    // The entry's caption; empty without an entry.
    virtual CString GetName(int typeId) const = 0;
    virtual std::vector<CString> GetTags(int typeId) const = 0;
    // Exact compare; false without an entry.
    virtual bool HasTag(int typeId, const CString& tag) const = 0;
};

// Over the process's type catalogue.
const IToolboxCatalogue& GetProcessToolboxCatalogue();

// Type ids the catalogue can hold.
inline constexpr int kFirstToolboxTypeId = 0;
inline constexpr int kLastToolboxTypeId = 1199;
