#pragma once
// The plug-in description record at the head of every schematic body: what the exported
// plug-in is (kind, name, vendor, contact, version, class id) and a few settings its
// instances take. Its stored form is exactly these fields in this order, with no version
// or length in front.
#include "base/PluginSubCategories.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cstdint>

class CPluginInfo {
public:
    CPluginInfo() = default;

    // Read and written field by field; a short record raises the archive's end-of-file
    // error.
    void Load(CArchive& ar);
    void Save(CArchive& ar) const;

    int m_typeIndex = 0;         // stored as one byte: the sub-category
    CString m_name;
    CString m_vendor;
    CString m_email;
    CString m_url;
    int m_version = 1;
    uint8_t m_classId[16] = {};  // the class id, byte for byte
    bool m_resizable = false;    // stored as one byte; any nonzero byte reads as true
    bool m_secondFlag = false;   // kept and written back only
    float m_zoom = 0.0f;
    int m_triggerLimitMode = 0;  // 1 selects the high trigger limits
};
