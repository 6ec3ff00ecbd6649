#pragma once
// The module: a component that holds other components and the links between them. Its
// own input and output connectors are the module's ports; inside, each input port is
// served by one module input component (CInstAllIn) and each output port by one module
// output component (CInstAllOut), at the same index. Every upstream call asked of output
// port j goes to the input of module output component j and on through its links inside;
// every downstream call arriving at input port i leaves through the output of module
// input component i. An index without port or boundary component answers the neutral
// value.
//
// A module also keeps its panels (front panel and properties panel, CInstModuleGui),
// the panel size used without a current panel, the view of its inside (zoom, scroll
// offset), a module number, its error mark and a few options, and the activation list of
// components inside that follow its removal and re-insertion.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/ParentModule.h"
#include "engine/protocol/ProtocolForwarding.h"

#include <atomic>
#include <memory>

class CInstAllIn;
class CInstAllOut;
class IPresetManager;
class CInstWirelessIn;
class CInstWirelessOut;
class ModuleContents;
class ModuleGuiPrefab;
class PropertiesPrefab;

class CInstCustom : public ComponentForwarding<CInstCustom, CInst>, public IParentModule {
public:
    // Type ids 542 and 543 are built as type 1.
    CInstCustom(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Forgets the module's export settings; unless the engine is closing, unregisters
    // and leaves the parent's activation list; then deletes the contents, and with them
    // every component and link inside.
    ~CInstCustom() override;

    // ---- Protocol operations the module answers itself -------------------------------
    // A new module with a copy of this one's body, in the target (appended to its
    // contents) or without engine and parent.
    CInst* Clone(CInstCustom* target) override;
    // The module body after the type id: view, name, position, contents, panel, the
    // prefabs, options and the attach mark, by file version. A read past the end leaves
    // the module as far as it was filled.
    void Load(CArchive& ar, int16_t fileVersion) override;
    // The type id 1 and the body at the current version.
    void Save(CArchive& ar) override;
    // Fills this empty module from the built-in module resource with the id; throws
    // ModuleResourceError for a resource without a body.
    void LoadFromModuleResource(uint16_t resourceId);
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void Attach() override;
    void OnAttach() override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }
    void SchematicMouseEvent(CMouseEvent* event) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    bool PanelContainsPoint(float x, float y) override;
    bool InputBelongsToSoundProcess(CSoundProcess* process, int16_t input, bool flag) override;
    bool OutputBelongsToSoundProcess(CSoundProcess* process, int16_t output, bool flag) override;
    bool IsTemplateInput(int16_t input) override;
    bool IsTemplateOutput(int16_t output) override;
    bool IsStreamInput(int16_t input) override;
    bool IsStreamOutput(int16_t output) override;
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    CSynth* GetSynth() override { return m_pSynth; }
    bool IsModule() override { return true; }
    // An edit asked for a refresh: passed on to every component inside, modules too.
    void Refresh() override;
    bool HasError() override { return m_errorMark; }
    // Before an export: announces, once per family, every vendor library that this module's
    // components need, unless the user hid that notice; true when the shown-or-hidden
    // families are not none (engine/modules/DriverNoticeSeam.h).
    bool CheckDriverDlls();
    // The editor's export commands on this module: the dialog, then the builds of a
    // standalone executable or of a plug-in (engine/modules/ModuleExportSeam.h).
    void ExportExecutable();
    void ExportVst();
    // The whole module as an item of its parent's schematic (engine/modules/CInstCustomDraw.cpp);
    // its contents drawing passes the painted window area on to the panel.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;

    // ---- Across the ports -------------------------------------------------------------
    // Every other protocol operation whose reach takes it across modules passes on
    // (ComponentForwarding): asked of output port j, to the input of module output
    // component j; arriving at input port i, out through the output of module input
    // component i. Stream code crosses the boundary like every other call: the walks
    // reach the components inside, and through the module inputs those outside.
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    // Passed to module output component j, which serves it once per call id.
    void R2L_SetInOutType(CallId id, int type, int16_t output) override;
    // A typed poly or mono input port announces its type upstream, once per call id;
    // every other port passes the relink inside.
    void L2R_ReLinkAll(CallId id, int16_t input) override;

    // ---- Ports ---------------------------------------------------------------------------
    // Drops empty entries, orders the module input and output components by the top,
    // then the left edge of their bounds (stable), renumbers both port lists to match,
    // places the ports on the module's edges and raises the height to what the ports
    // need.
    virtual void ArrangeConnectors();
    // The types of the ports and the connectors inside, from what is linked on each side.
    void ResolveInputTypes();
    void ResolveOutputTypes();
    // The module has inputs and outputs, all of type 0.
    bool AllConnectorsUntyped();
    // The port a boundary component serves; null when it serves none.
    CConnectorIn* GetPortOfModuleInput(const CInstAllIn* component) const;
    CConnectorOut* GetPortOfModuleOutput(const CInstAllOut* component) const;
    CInstAllIn* GetModuleInput(int index) const;
    CInstAllOut* GetModuleOutput(int index) const;
    int GetModuleInputCount() const { return int(m_moduleInputs.size()); }
    int GetModuleOutputCount() const { return int(m_moduleOutputs.size()); }
    // Boundary components add, take out and put back their port together with
    // themselves; the module owns the connector while it is in its list. A port put back
    // at an index beyond the list is appended.
    void AppendModuleInput(CInstAllIn* component, CConnectorIn* port);
    void RemoveModuleInput(CConnectorIn* port);
    void InsertModuleInput(int index, CInstAllIn* component, CConnectorIn* port);
    void AppendModuleOutput(CInstAllOut* component, CConnectorOut* port);
    void RemoveModuleOutput(CConnectorOut* port);
    void InsertModuleOutput(int index, CInstAllOut* component, CConnectorOut* port);
    // Set while a module body is read; its type resolution then keeps the boundary flags
    // the body stored. Per thread: loads of two engines may run on two threads.
    static void SetTypesLoading(bool loading);
    static bool IsTypesLoading();

    // The first component inside whose type id equals typeId, depth first in list order:
    // a sub-module is searched where it stands, before the components behind it, and is a
    // candidate itself. The module itself is not. Null when there is none.
    CInst* FindInstanceByType(int typeId) const;

    // A link owned by the module from an output of one component inside to an input of
    // another; null when either index does not exist.
    CLink* AddLink(CInst* source, int output, CInst* target, int input);

    // ---- Panels ---------------------------------------------------------------------------
    // The first front panel (first properties panel) of the GUI list; null without one.
    CInstModuleGui* GetFrontPanelGui() const;
    CInstModuleGui* GetPropertiesGui() const;
    bool HasFrontPanelGui() const { return GetFrontPanelGui() != nullptr; }
    bool HasPropertiesGui() const { return GetPropertiesGui() != nullptr; }
    // The number of front panels in the list.
    int CountModuleGuis() const;
    bool IsPropertiesGuiShown() const;
    CInstModuleGui* GetCurrentGui() const { return m_currentGui; }
    CInstModuleGui* GetRememberedFrontPanel() const { return m_rememberedFrontPanel; }
    const std::vector<CInstModuleGui*>& GetGuiList() const { return m_guiList; }
    // The module GUI a panel editor edits: with useFrontPanel the first front panel, else
    // without useProperties the current GUI, else the first properties panel.
    CInstModuleGui* ChoosePanelGui(bool useFrontPanel, bool useProperties) const;
    // The nested panels that GUI reaches down its view output, each with the transforms of
    // the view components it is seen through, appended in the order the chain reports
    // them; false when the module lacks that GUI.
    bool CollectPanelItems(GuiItemList& items, bool useFrontPanel, bool useProperties) const;
    // When that GUI's view output reaches exactly one wireless output: the output, and the
    // wireless inputs it feeds appended in target order. False when none is appended.
    bool CollectPanelGroups(std::vector<CInstWirelessIn*>& inputs, CInstWirelessOut** output, bool useFrontPanel,
                            bool useProperties) const;
    // The current GUI's size in whole grid units, else the panel size.
    int GetPanelWidth() const;
    int GetPanelHeight() const;
    // The current GUI's panel rectangle; empty without one.
    Gdiplus::RectF GetGuiRect() const;
    bool IsFrontPanelVisible() const;
    void SetFrontPanelVisible(bool visible);
    // True without a current GUI, else whether the GUI has a frame.
    bool HasGuiFrame() const;
    bool HasGuiEdgeFlag(int bits) const;
    void SetPanelRectRounded(const Gdiplus::RectF& rect);
    // The current GUI sizes itself, then the connectors are arranged.
    void UpdatePanelLayout();
    // A GUI placed inside joins the list; it becomes current unless it is a properties
    // panel and a panel is current already. Null clears the current and the remembered
    // panel.
    void AddModuleGui(CInstModuleGui* gui);
    // Every occurrence leaves the list; the current and the remembered panel follow.
    void RemoveModuleGui(CInstModuleGui* gui);
    // Width ceil(w) - 2 (at least 2); height ceil(h) with a current GUI, else 3; at least
    // what the ports need.
    void SetPanelSizeFromRect(float width, float height);
    // The panel size without a current GUI (grid units).
    int GetOwnPanelWidth() const { return m_panelWidth; }
    int GetOwnPanelHeight() const { return m_panelHeight; }
    void SetOwnPanelSize(int width, int height);

    // ---- Switching panels and drawing to a rectangle (engine/modules/CInstCustomPanels.cpp)
    // Editor commands. The front panel replaces a shown properties panel, a shown front
    // panel is hidden, and with none shown the first front panel shows. The properties
    // panel (unpinned first) replaces a shown front panel or shows when none is shown,
    // and a shown properties panel gives way to the remembered front panel; a module
    // without properties panel is left as it is. Entering the properties panel builds the
    // property controls' prefabs, relinks the properties wiring and re-sends the values;
    // leaving drops the prefabs and relinks. With an engine and "Animate modules" the face
    // moves to the new size in steps, each frame redrawn at once, the module moving left
    // and up while a growing properties panel would leave the view.
    void ShowFrontPanel();
    void ShowPropertiesPanel();
    // Draws the module scaled into the rectangle (pixels), its bounds' top-left on the
    // rectangle's corner, as large as fits both ways.
    void DrawScaledToRect(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect);

    // ---- Prefab panels (engine/modules/CInstModulePrefabCustom.cpp) ----------------------
    // On, creating the prefab on first use, unless the module holds a user-placed panel of
    // that kind; off, after which the current GUI sizes itself and the ports are arranged.
    void ShowGuiPrefab();
    void HideGuiPrefab();
    void ShowPropertiesPrefab();
    void HidePropertiesPrefab();
    bool IsGuiPrefabOn() const override;
    bool IsPropertiesPrefabOn() const override;
    // The prefab members; null without a record.
    CInstModuleGui* GetGuiPrefabGui() const;
    CInstWirelessIn* GetGuiPrefabWirelessIn() const override;
    CInstWirelessOut* GetGuiPrefabWirelessOut() const override;
    CInstModuleGui* GetPropertiesPrefabGui() const;
    CInstWirelessOut* GetPropertiesPrefabWirelessOut() const override;
    CInst* GetPrefabPart(ModulePrefabPart part) const override;
    bool IsGuiPrefabGui(const CInst* component) const;
    bool IsGuiPrefabWirelessIn(const CInst* component) const;
    bool IsGuiPrefabWirelessOut(const CInst* component) const;
    bool IsPropertiesPrefabGui(const CInst* component) const;
    bool IsPropertiesPrefabWirelessOut(const CInst* component) const;
    // The prefab is on, or the module holds no user-placed panel of that kind.
    bool CanToggleGuiPrefab() const;
    bool CanTogglePropertiesPrefab() const;
    ModuleGuiPrefab* GetGuiPrefab() const { return m_guiPrefab.get(); }
    PropertiesPrefab* GetPropertiesPrefab() const { return m_propertiesPrefab.get(); }
    // The prefab blocks of the module body: reading one switches that prefab on first.
    void LoadPrefabBlock(bool properties, CArchive& ar, int16_t fileVersion);
    void SavePrefabBlock(bool properties, CArchive& ar);

    // ---- Module numbers and searches -----------------------------------------------------
    int16_t GetModuleNumber() const { return m_moduleNumber; }
    void SetModuleNumber(int16_t number) { m_moduleNumber = number; }
    // This module and every module below it get number 0.
    void ClearModuleNumbers();
    // Another module under the engine's top module (not searching inside this one)
    // carries this module's number (1 or more).
    bool IsModuleNumberTaken();
    // Another module of the tree carries this module's number (1 or more).
    bool IsModuleNumberUsedUnder(CInstCustom* tree);
    // 0 without a number; else 1 plus, unless dragged, the other modules under the top
    // module (not searching inside this one) that carry it.
    int CountModulesWithNumber();
    // The first module help component (type 170) of the contents.
    CInst* FindHelpComponent() const;
    CString GetModuleHelpText() const;
    // The component the registry remembers (the second one when asked), or its parent
    // module, whichever lies in this module's contents; else null.
    CInst* GetFocusComponent(bool second);
    // One Midi input port and two output ports of type Mono or Stream.
    bool IsExportIoLayout();
    // The contents in order, with every sub-module whose name holds "(T)" replaced by its
    // own flattened contents.
    void CollectFlattened(std::vector<CInst*>& list);
    // Every component of the type id, depth first; a matching module is not searched.
    void ForwardToContents(std::vector<CInst*>& list, int typeId);
    // A new component of the type at a view position (pixels at the zoom), appended;
    // null for a negative position or a type the factory does not create.
    CInst* CreateComponentAt(int x, int y, int typeId, float zoom);
    // Components in property mode drop their prefabs; sub-modules are searched unless
    // they have a properties panel.
    void DestroyPropertyPrefabs();
    // Every property control, in list order, builds its properties module; a sub-module
    // (one that is no property control) is walked where it stands. The registry's counting
    // flag is set meanwhile, so the wireless parts of the new modules take part in no links.
    void CallEditHookRecursive();
    // Components in property mode send their value again, through every sub-module.
    void RefreshPropertiesRecursive();

    // ---- Drawing the contents (engine/modules/CInstCustomDraw.cpp) ---------------------
    // Under the engine's GUI mutex, with the world moved by minus the view offset (pixels):
    // ModuleContents::Draw with the remaining arguments.
    void DrawContents(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& viewOffset,
                      const std::vector<CInst*>& only, const std::vector<CInst*>& except,
                      bool linksOfListedOnly, const Gdiplus::RectF* clip, bool framesAsConnectors,
                      bool linksOnTop, bool noLinks);
    // DrawContents at the stored view offset and zoom.
    void DrawContentsAtViewOffset(Gdiplus::Graphics* graphics, const std::vector<CInst*>& only,
                                  const std::vector<CInst*>& except, bool linksOfListedOnly,
                                  const Gdiplus::RectF* clip, bool framesAsConnectors, bool linksOnTop,
                                  bool noLinks);
    // The whole contents, links below the components unless "Links on top" is set.
    void PaintContents(Gdiplus::Graphics* graphics);

    // ---- Activation list --------------------------------------------------------------
    void AddToActivationList(CInst* component) override;
    void RemoveFromActivationList(CInst* component) override;
    const std::vector<CInst*>& GetActivationList() const { return m_activationList; }

    // ---- The side the lower floors ask (engine/protocol/services/ParentModule.h) ------------
    CInst* AsComponent() override { return this; }
    const std::vector<CInst*>& GetContainedComponents() const override;
    const std::vector<CLink*>& GetContainedLinks() const override;
    void AddContainedComponent(CInst* component) override;
    bool ContainsComponent(const CInst* component) const override;
    void ForgetRemovedComponent(const CInst* component) override;
    void AddContainedLink(CLink* link) override;
    void RemoveContainedLink(CLink* link) override;
    void RestoreContainedLink(CLink* link) override;

    // ---- Fields --------------------------------------------------------------------------
    ModuleContents& GetContents() const { return *m_pContents; }
    float GetZoom() const { return m_zoom; }
    void SetZoom(float zoom) { m_zoom = zoom; }
    Gdiplus::PointF GetViewOffset() const { return m_viewOffset; }
    void SetViewOffset(const Gdiplus::PointF& offset) { m_viewOffset = offset; }
    int16_t GetFormatVersion() const override { return m_formatVersion; }
    bool IsExcludedFromExport() const override { return m_excludedFromExport; }
    void SetExcludedFromExport(bool excluded) { m_excludedFromExport = excluded; }
    bool IsPropertiesPinned() const { return m_propertiesPinned; }
    void SetPropertiesPinned(bool pinned) { m_propertiesPinned = pinned; }
    // Editor bytes that are not stored: the lock keeps the shown panel from being edited;
    // without edit permission the editor leaves the module's prefabs as they are.
    bool IsPanelLocked() const { return m_panelLocked; }
    void SetPanelLocked(bool locked) { m_panelLocked = locked; }
    uint8_t GetEditPermission() const { return m_editPermission; }
    void SetEditPermission(uint8_t permission) { m_editPermission = permission; }
    // Adds the components (modules too) and links of the whole tree to the counts; the
    // modules property controls build for themselves are not in it.
    void CountContents(int& components, int& links) const;
    bool IsDragMarked() const { return m_dragMark; }
    void SetDragMark(bool marked) { m_dragMark = marked; }
    bool IsErrorMarked() const override { return m_errorMark; }
    void SetErrorMark(bool marked) override { m_errorMark = marked; }
    // Grid units by which the module moved so that its open properties panel stays in
    // view.
    uint8_t GetShiftX() const { return m_shiftX; }
    uint8_t GetShiftY() const { return m_shiftY; }
    void SetShift(uint8_t x, uint8_t y)
    {
        m_shiftX = x;
        m_shiftY = y;
    }
    // The preset manager placed directly inside, or the one the engine found for the top
    // module; a manager sets itself and clears itself wherever it stands.
    IPresetManager* GetPresetManager() const { return m_presetManager; }
    void SetPresetManager(IPresetManager* manager) { m_presetManager = manager; }
    // The module's own preset manager, else the first one set in its sub-modules, depth
    // first in contents order; null without one. The holder is the module it is set in.
    IPresetManager* FindPresetStorage() const;
    const CInstCustom* FindPresetStorageHolder() const;

private:
    friend class ComponentForwarding<CInstCustom, CInst>;
    static constexpr ProtocolReach kUpstreamLevel = ProtocolReach::MODULES;
    static constexpr ProtocolReach kDownstreamLevel = ProtocolReach::MODULES;
    template <class Result, class Ask, class Neutral>
    Result PassUpstream(int16_t output, const char* name, Ask ask, Neutral neutral);
    template <class Result, class Ask, class Neutral>
    Result PassDownstream(int16_t input, const char* name, Ask ask, Neutral neutral);

    void ReadPanel(CArchive& ar, int16_t fileVersion);
    void ApplyPanelMode(BYTE mode);
    BYTE PanelModeToSave() const;
    bool AttachesAfterLoad();
    int NeededHeight() const;
    CConnectorIn* InnerOfOutputPort(int output) const;
    CConnectorOut* InnerOfInputPort(int input) const;
    void RelinkStreamPorts();
    void ResolveInputType(int index);
    void ResolveOutputType(int index);
    // Panel switching (engine/modules/CInstCustomPanels.cpp).
    void SwitchPanel(CInstModuleGui* target);
    void MakeCurrent(CInstModuleGui* target);
    void AnimateTo(CInstModuleGui* target);
    void StoreFaceSize(int width, int height);
    void KeepInView(int width, int height, int grownX, int grownY, int step, bool growing);
    // Every module under the engine's top module except this one and what it holds.
    template <class F> void ForEachOtherModule(F visit);

    // Released first by the destructor: their panels leave the GUI list while the module
    // is whole.
    std::unique_ptr<ModuleGuiPrefab> m_guiPrefab;
    std::unique_ptr<PropertiesPrefab> m_propertiesPrefab;
    std::vector<CInstModuleGui*> m_guiList;
    int m_panelWidth = 6;
    int m_panelHeight = 3;
    CSynth* m_pSynth;
    CallId m_lastStreamRelinkId = CallId(-1);
    std::vector<CInst*> m_activationList;
    std::vector<CInstAllOut*> m_moduleOutputs;
    std::vector<CInstAllIn*> m_moduleInputs;
    Gdiplus::PointF m_viewOffset{0, 0};
    IPresetManager* m_presetManager = nullptr;
    CInstModuleGui* m_currentGui = nullptr;
    CInstModuleGui* m_rememberedFrontPanel = nullptr;
    ModuleContents* m_pContents;
    float m_zoom;
    int16_t m_formatVersion = 157;
    uint8_t m_shiftX = 0;
    uint8_t m_shiftY = 0;
    int16_t m_moduleNumber = 0;
    bool m_propertiesPinned = false;
    bool m_excludedFromExport = false;
    bool m_dragMark = false;
    bool m_panelLocked = false;
    uint8_t m_editPermission = 1;
    std::atomic<bool> m_errorMark{false}; // set and cleared by chains on any thread
};

extern template class ComponentForwarding<CInstCustom, CInst>;
