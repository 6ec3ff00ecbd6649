#pragma once
// A toolbox entry: one module kept in its own module file, with what the toolbox shows,
// filters and sorts by (name, help text, tags, connector types, size). The module body is
// loaded on first need and can be dropped again; the derived information stays.
//
// The module file is written at the current schematic version and read at every older
// one. Every count it stores is checked against the bytes left before anything is made
// for it, so a damaged file costs nothing but its own entry; no file is ever rewritten or
// deleted because it does not read.
#include "editor/IToolboxPlaceable.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CInst;
class CInstCustom;

class CModule : public IToolboxModuleEntry {
public:
    // The version saves write, and the newest one read.
    static constexpr int16_t kFileVersion = 157;

    CModule();
    // A new entry for a module of a schematic: a copy of it without parent at (0, 0),
    // its wireless links relinked. No file is written.
    CModule(const CString& name, CInstCustom* module);
    ~CModule() override;
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;

    const CString& GetName() const { return m_name; }
    const CString& GetPath() const { return m_path; }
    const CString& GetHelpText() const { return m_helpText; }
    const std::vector<CString>& GetTags() const { return m_tags; }
    const std::vector<int32_t>& GetConnectorTypes() const { return m_connectorTypes; }
    int16_t GetKind() const { return m_kind; }
    bool HasFrontPanel() const { return m_hasFrontPanel; }
    bool IsBadFile() const { return m_badFile; }
    // The last load read the header, but the body did not load: the body is not tried
    // again until ForgetBrokenBody (the file changed on disk).
    bool HasBrokenBody() const { return m_brokenBody; }
    void ForgetBrokenBody() { m_brokenBody = false; }
    CInstCustom* GetLoadedModule() const { return m_module.get(); }
    void SetName(const CString& name) { m_name = name; }
    void SetHelpText(const CString& text) { m_helpText = text; }

    // Appends the tag unless an equal one (case matters) is present.
    void AddTag(const CString& tag);
    bool HasTag(const CString& tag) const;
    void SetKeepLoaded(bool keep) { m_keepLoaded = keep; }

    // Reads the file: the header always, the body unless headerOnly (files older than
    // version 9 have no header block and are always read whole). True when everything
    // asked for was read; the version read is left in outVersion. A file newer than
    // kFileVersion keeps its name, is marked bad and is never read again.
    bool Load(const CString& path, bool headerOnly, int16_t& outVersion);
    // True when the last Load read the whole header.
    bool HasReadHeader() const { return m_headerRead; }
    // Writes the entry to path through a temporary file renamed over the old one: a
    // failed save leaves the old file and the entry's path as they were.
    bool Save(const CString& path);
    // The module as stored in a module file (tests and the fuzz target build files
    // from it).
    std::vector<uint8_t> SaveToBytes();

    // A copy of the module in parent at the grid position of the pixel point (x, y) at
    // that zoom, clamped to the canvas; null without module or parent.
    CInst* Instantiate(CInstCustom* parent, float x, float y, float zoom) override;
    // Drops the module unless it is kept loaded.
    void Unload();
    // Computes the derived fields from the module (loading it when needed); without
    // force only once.
    void RefreshInfo(bool force);
    float GetScaledWidth(float factor);
    float GetScaledHeight(float factor);
    bool HasConnectorType(int type);
    // The picture of the module drawn into (5, 5, w, h) of a (w + 10) x (h + 10) bitmap,
    // the size rounded; kept while the size stays (false then, and when the module does
    // not load). True when drawn anew.
    bool UpdatePreview(float width, float height);
    // The preview at the rectangle's size, its top-left corner 5 pixels up and left of
    // the rectangle's.
    void DrawPreview(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect);
    const Gdiplus::Bitmap* GetPreview() const { return m_preview.get(); }
    // Frees the picture; the next draw makes it again.
    void ReleasePreview() { m_preview.reset(); }
    bool IsHostVariantHidden() const { return m_kind == 2; }
    bool IsHostVariantOnly() const { return m_kind == 1; }
    // The file lies in the System group of the modules folder (either separator).
    bool IsSystemModule() const;
    // The same test against the modules folder given (the toolbox's scanned one).
    bool IsInSystemFolder(const CString& modulesFolder) const;

private:
    // Loads the body from m_path when it is not loaded and may be tried.
    bool EnsureLoaded();
    void ReadHeader(CArchive& ar, int16_t version);
    void ReadBody(CArchive& ar, int16_t version);
    void WriteFile(CArchive& ar);
    void ComputeSize();

    std::unique_ptr<CInstCustom> m_module;
    std::unique_ptr<Gdiplus::Bitmap> m_preview;
    float m_width = -1.0f;
    float m_height = -1.0f;
    CString m_name;
    CString m_path;
    bool m_badFile = false;
    bool m_brokenBody = false;
    bool m_headerRead = false;
    std::vector<int32_t> m_connectorTypes;
    int16_t m_kind = 0;
    CString m_helpText;
    bool m_infoValid = false;
    bool m_hasFrontPanel = false;
    std::vector<CString> m_tags;
    bool m_keepLoaded = false;
};
