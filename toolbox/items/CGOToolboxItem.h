#pragma once
// One toolbox item: a module entry or a component type the toolbox can place, with what
// the filter, the lists and the tag files ask of it. It owns the entry, or the free
// component that stands for the type. As one row of the item list it is a button that
// lays out and draws its parts: picture, favourite button, label, shortcut key, tags,
// the experimental mark and the insert counter. Positions are pixels.
#include "components/gui/draw/CGOButton.h"
#include "editor/IToolboxPlaceable.h"
#include "platform/mfc/CString.h"
#include "toolbox/items/CGOToolboxItemParts.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInst;
class CModule;
class IToolboxCatalogue;
class IToolboxItemHost;

class CGOToolboxItem : public CGOButton, public IToolboxPlaceable {
public:
    // Kind bits of the filter's kind mask.
    static constexpr int kComponentKind = 1;
    static constexpr int kModuleKind = 2;
    static constexpr int kFrontPanelModuleKind = 4;

    CGOToolboxItem(const IToolboxCatalogue& catalogue, std::unique_ptr<CModule> entry);
    // Takes the free component (no engine, no parent).
    CGOToolboxItem(const IToolboxCatalogue& catalogue, CInst* component);
    ~CGOToolboxItem() override;

    // The toolbox that lists the item; without one the item is never selected and never
    // insertable.
    void SetHost(const IToolboxItemHost* host) { m_host = host; }

    CModule* GetEntry() const { return m_entry.get(); }
    CInst* GetComponent() const { return m_component; }
    bool IsModuleItem() const { return m_entry != nullptr; }
    IToolboxModuleEntry* GetModuleEntry() const override;

    // Entry name / the component's type name.
    CString GetName() const override;
    // Entry name / the catalogue name of the type, else its type name.
    CString GetSecondName() const;
    // Entry help text / empty.
    CString GetHelpText() const;
    // Empty / the component's type description.
    CString GetTypeDescription() const;
    // 0 / the component's type id.
    int GetComponentTypeId() const override;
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

    // Grid units: the entry's size, or the component's bounds at zoom 1; (0, 0) for
    // neither. Computed once.
    Gdiplus::SizeF GetSize();
    // The module's preview at the picture's size (loading the module).
    void UpdatePreview();
    // The host's insert count while this is the list's selected item, else 0.
    int GetInsertCount() const;

    // ---- The row ----------------------------------------------------------------------
    int GetTypeId() const override { return 64; }
    // Row height 21, or the picture's height + 30 with a picture (scale > 0, scaled down
    // to fit width - 24); then measures the parts and calls SetRect.
    void LayoutRow(const Gdiplus::Graphics* graphics, const Gdiplus::PointF& position, float width, float scale);
    // Places the parts in the row.
    void SetRect(const Gdiplus::RectF& rect) override;
    CGraphicsObj* HitTest(const Gdiplus::PointF& point) override;
    // Selection and insertability are the toolbox's: these change nothing.
    bool SetChecked(bool on) override;
    bool SetDisabled(bool on) override;
    // Selected: the insert count is above 0.
    bool IsChecked() const override { return GetInsertCount() > 0; }
    // Cannot be inserted into the shown module.
    bool IsDisabled() const override;
    void DrawBackground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    bool HasImage() const { return !m_noImage; }
    // The favourite button and the tag area are shown only outside the selection view.
    void SetFavouriteAndTagsVisible(bool visible);

    CGOToolboxItemImage& GetImage() { return m_image; }
    CGOToolboxItemFavouriteBtn& GetFavouriteButton() { return m_favouriteButton; }
    CGOToolboxItemTags& GetTagArea() { return m_tags; }
    CGOToolboxItemLabel& GetLabel() { return m_label; }
    CGOToolboxItemShortcut& GetShortcut() { return m_shortcut; }
    CGOToolboxItemInsertCounter& GetInsertCounter() { return m_insertCounter; }
    // Null until the first layout of an experimental or marked type.
    CGOToolboxItemFlag* GetFlag() const { return m_flag.get(); }

    bool IsFavourite() const { return m_favourite; }
    void SetFavourite(bool favourite) { m_favourite = favourite; }
    int32_t GetScore() const { return m_score; }
    void SetScore(int32_t score) { m_score = score; }

private:
    const IToolboxCatalogue& m_catalogue;
    std::unique_ptr<CModule> m_entry;
    CInst* m_component = nullptr;
    const IToolboxItemHost* m_host = nullptr;
    CGOToolboxItemImage m_image{*this};
    CGOToolboxItemFavouriteBtn m_favouriteButton{*this};
    CGOToolboxItemTags m_tags{*this};
    CGOToolboxItemLabel m_label{*this};
    CGOToolboxItemShortcut m_shortcut{*this};
    CGOToolboxItemInsertCounter m_insertCounter{*this};
    std::unique_ptr<CGOToolboxItemFlag> m_flag;
    bool m_noImage = true;
    bool m_favourite = false;
    int32_t m_score = 0;
    Gdiplus::SizeF m_size{-999.0f, -999.0f};
};
