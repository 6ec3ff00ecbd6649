#pragma once
// The plug-in export dialog apart from its look: a VST 2 page and a VST 3 page, each
// editing a 32-bit and a 64-bit record, filled from the module's stored records, else
// the process-wide ones with the module's own defaults. A page's create button ends the
// dialog with that page's kind; the dialog service shows it (FormModel).
#include "base/COptions.h"
#include "engine/synth/CSynth.h"
#include "platform/window/DialogService.h"

#include <optional>
#include <vector>

class CInstCustom;

inline constexpr int kExportVstDialog = 8800;
inline constexpr int kExportVst2Page = 8900;
inline constexpr int kExportVst3Page = 9000;

// The four-character id the random-id button makes from seed: each character drawn as
// rand() % 93 + 32 again until it is none of blank, '!', '"', '%', '&', '<', '>'.
CString RandomUniqueId(unsigned seed);
// The seed of the random-id button at this moment: second · 1000 + minute · 100000 +
// millisecond of UTC.
unsigned RandomUniqueIdSeed();
// A typed folder without one trailing separator ("\" or "/"); "/" alone stays.
CString TrimFolder(const CString& folder);
// A class id as the dialog shows it: the GUID text without its braces.
CString ClassIdText(const GUID& id);
// The text read back; an unreadable text is the zero GUID.
GUID ClassIdFromText(const CString& text);
// A new random class id.
GUID NewClassId();

// One page's common part: the two records it edits and the controls every page has.
template <class Record>
class CExportVstPage {
public:
    explicit CExportVstPage(Record (&records)[2]) : m_records(records) {}
    // Enabled states: a bitness's folder edit and button follow its build box; create
    // wants one box ticked and a name and folder for each ticked one.
    bool CanCreate() const;

protected:
    Record (&m_records)[2];
};

class CExportVst2Tab : public CExportVstPage<Vst2ExportSettings> {
public:
    using CExportVstPage::CExportVstPage;
    void FillDefaults(CInstCustom& module);
    // A new random id when there is none.
    void Initialise();
    void NewRandomId(unsigned seed);
    std::vector<FormControl> Controls() const;
    // create: set when the create button was pressed (and allowed).
    CString Apply(const FormEvent& event, bool& create);
};

class CExportVst3Tab : public CExportVstPage<Vst3ExportSettings> {
public:
    using CExportVstPage::CExportVstPage;
    void FillDefaults(CInstCustom& module);
    // A new class id when it is all zero.
    void Initialise();
    std::vector<FormControl> Controls() const;
    CString Apply(const FormEvent& event, bool& create);
};

class CExportVst : public FormModel {
public:
    enum class Kind { None, Vst2, Vst3 };
    explicit CExportVst(CInstCustom& module);

    int DialogId() const override { return kExportVstDialog; }
    std::vector<int> Pages() const override { return {kExportVst2Page, kExportVst3Page}; }
    int CurrentPage() const override { return m_vst3Current ? kExportVst3Page : kExportVst2Page; }
    std::vector<FormControl> Controls() const override;
    CString Apply(const FormEvent& event) override;
    bool IsAccepted() const override { return m_kind != Kind::None; }

    // After a create: the kind chosen and the four records (also stored in the engine for
    // the module and in the process-wide settings).
    Kind GetKind() const { return m_kind; }
    const VstExportSettings& Records() const { return m_records; }

private:
    void Store();

    CInstCustom& m_module;
    VstExportSettings m_records;
    CExportVst2Tab m_vst2{m_records.vst2};
    CExportVst3Tab m_vst3{m_records.vst3};
    bool m_vst3Current = false;
    Kind m_kind = Kind::None;
};
