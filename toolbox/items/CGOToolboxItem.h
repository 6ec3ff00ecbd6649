#pragma once
// One toolbox item: a module entry or a component type the toolbox can place, with what
// the filter, the lists and the tag files ask of it. It owns the entry, or the free
// component that stands for the type. (The row's layout and painting come with the
// toolbox window.)
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInst;
class CModule;
class IToolboxCatalogue;

class CGOToolboxItem {
public:
    // Kind bits of the filter's kind mask.
    static constexpr int kComponentKind = 1;
    static constexpr int kModuleKind = 2;
    static constexpr int kFrontPanelModuleKind = 4;

    CGOToolboxItem(const IToolboxCatalogue& catalogue, std::unique_ptr<CModule> entry);
    // Takes the free component (no engine, no parent).
    CGOToolboxItem(const IToolboxCatalogue& catalogue, CInst* component);
    ~CGOToolboxItem();
    CGOToolboxItem(const CGOToolboxItem&) = delete;
    CGOToolboxItem& operator=(const CGOToolboxItem&) = delete;

    CModule* GetEntry() const { return m_entry.get(); }
    CInst* GetComponent() const { return m_component; }
    bool IsModuleItem() const { return m_entry != nullptr; }

    // Entry name / the component's type name.
    CString GetName() const;
    // Entry name / the catalogue name of the type, else its type name.
    CString GetSecondName() const;
    // Entry help text / empty.
    CString GetHelpText() const;
    // Empty / the component's type description.
    CString GetTypeDescription() const;
    // 0 / the component's type id.
    int GetComponentTypeId() const;
    std::vector<CString> GetTags() const;
    bool HasTag(const CString& tag) const;
    // Module items take every tag they lack; the catalogue's tags of a type stay as built.
    void AddTags(const std::vector<CString>& tags);
    bool HasConnectorType(int type) const;
    // kComponentKind, kModuleKind or kFrontPanelModuleKind.
    int GetKindBit() const;
    bool IsSystemModule() const;
    bool HasFrontPanel() const;
    bool IsHostVariantHidden() const;
    bool IsHostVariantOnly() const;
    // The type carries the experimental flag 0x20.
    bool IsBeta() const;

    bool IsFavourite() const { return m_favourite; }
    void SetFavourite(bool favourite) { m_favourite = favourite; }
    int32_t GetScore() const { return m_score; }
    void SetScore(int32_t score) { m_score = score; }

private:
    const IToolboxCatalogue& m_catalogue;
    std::unique_ptr<CModule> m_entry;
    CInst* m_component = nullptr;
    bool m_favourite = false;
    int32_t m_score = 0;
};
