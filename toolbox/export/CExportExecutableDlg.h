#pragma once
// The executable export dialog apart from its look: a 32-bit record A and a 64-bit record
// B, filled from the module's stored records, else the process-wide ones with the
// module's own defaults. OK stores both records in the engine for the module and in the
// process-wide settings; the dialog service shows it (FormModel).
#include "base/COptions.h"
#include "platform/window/DialogService.h"

#include <array>

class CInstCustom;

inline constexpr int kExportExecutableDialog = 8700;

class CExportExecutableDlg : public FormModel {
public:
    explicit CExportExecutableDlg(CInstCustom& module);

    int DialogId() const override { return kExportExecutableDialog; }
    std::vector<FormControl> Controls() const override;
    CString Apply(const FormEvent& event) override;
    bool IsAccepted() const override { return m_accepted; }

    // OK is enabled: a build box ticked, and a title and a folder for each ticked record.
    bool CanAccept() const;
    // The records (also stored in the engine for the module and in the settings once
    // accepted): A is 32-bit, B 64-bit.
    const std::array<ExeExportSettings, 2>& Records() const { return m_records; }

private:
    CString ApplyCheck(int id, bool on);
    CString ApplyClick(int id);
    void ChooseIcon(ExeExportSettings& record);
    void Store();

    CInstCustom& m_module;
    std::array<ExeExportSettings, 2> m_records;
    bool m_accepted = false;
};
