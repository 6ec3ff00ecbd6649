#include "toolbox/export/Vst3StreamWriter.h"

#include "engine/handle/CInstHandle.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/HostTransport.h"
#include "base/CBitmapPool.h"
#include "base/COptions.h"
#include "shell/CPluginInfo.h"
#include "toolbox/ModuleTree.h"

#include <cstring>
#include <vector>

namespace {

CPluginInfo DescriptionFrom(CInstCustom& module, const Vst3ExportSettings& settings)
{
    CPluginInfo info;
    info.m_typeIndex = settings.exportType;
    info.m_name = settings.name;
    info.m_vendor = settings.vendor;
    info.m_email = settings.email;
    info.m_url = settings.url;
    info.m_version = settings.version;
    static_assert(sizeof info.m_classId == sizeof settings.classId);
    std::memcpy(info.m_classId, &settings.classId, sizeof info.m_classId);
    info.m_resizable = settings.hostEditorResizing;
    info.m_secondFlag = false;
    info.m_zoom = ParentViewZoom(module);
    CSynth* synth = module.GetSynth();
    info.m_triggerLimitMode = synth ? synth->GetRegistry()->GetTriggerLimitMode() : 0;
    return info;
}

// Puts the editor's pool back however the save ends: the unused bitmaps stay there for
// components put back into the schematic.
class PoolBackupScope {
public:
    explicit PoolBackupScope(CBitmapPool* pool) : m_pool(pool)
    {
        if (m_pool)
            m_pool->DropUnused();
    }
    ~PoolBackupScope()
    {
        if (m_pool)
            m_pool->RestoreFromBackup();
    }
    PoolBackupScope(const PoolBackupScope&) = delete;
    PoolBackupScope& operator=(const PoolBackupScope&) = delete;

private:
    CBitmapPool* m_pool;
};

// No pool is saved as an empty one: a count of 0.
void WriteBitmapPool(CArchive& ar, const CBitmapPool* pool)
{
    if (pool)
        pool->Save(ar);
    else
        ar << int32_t(0);
}

// The module's save operation writes the module type id first, also for a module without
// a catalogue entry (a top module, a root read from a stream), so nothing more is written
// here: a second id would stand where readers expect the module's zoom.
void WriteModule(CArchive& ar, CInstCustom& module)
{
    CSynth* synth = module.GetSynth();
    const bool exportSave = synth ? synth->IsExportSave() : false;
    const bool suspended = synth ? synth->IsCompileSuspended() : false;
    if (synth) {
        synth->SetExportSave(true);
        synth->SetCompileSuspended(true);
    }
    struct Restore {
        CSynth* synth;
        bool exportSave, suspended;
        ~Restore()
        {
            if (synth) {
                synth->SetExportSave(exportSave);
                synth->SetCompileSuspended(suspended);
            }
        }
    } restore{synth, exportSave, suspended};
    module.Save(ar);
}

// The path from module down to target as a count and one index per level (bottom level
// first); a single 0 without a target or a way to it.
void WritePath(CArchive& ar, CInstCustom& module, CInst* target)
{
    std::vector<int32_t> path;
    if (!target || !CInstHandle(target).MakePathFrom(CInstHandle(&module), path) ||
        path.empty()) {
        ar << int32_t(0);
        return;
    }
    ar << int32_t(path.size());
    for (int32_t index : path)
        ar << index;
}

} // namespace

float ParentViewZoom(CInstCustom& module)
{
    CInstCustom* parent = module.GetParent();
    return parent ? parent->GetZoom() : module.GetZoom();
}

void WriteCommonBody(CArchive& ar, CInstCustom& module, CBitmapPool* pool)
{
    if (!pool && module.GetSynth())
        pool = &module.GetSynth()->GetBitmapPool();
    // Components write the positions of their bitmaps in the saved list, so the list
    // stays short of its unused entries until the module is written.
    PoolBackupScope backup(pool);
    WriteBitmapPool(ar, pool);
    WriteModule(ar, module);
    WritePath(ar, module, FindPresetStorageComponent(&module));
    WritePath(ar, module, module.FindInstanceByType(kDelayCompensationTypeId));
}

void WriteVst3Stream(CArchive& ar, CInstCustom& module, const Vst3ExportSettings& settings,
                     CBitmapPool* pool)
{
    DescriptionFrom(module, settings).Save(ar);
    ar << BYTE(settings.wavetableFiles ? 0 : 1);
    // Readers take the code memory size from here.
    ar << int32_t(GetMaxCodeSize());
    ar << int32_t(GetOptions().rubyTimeout);
    WriteCommonBody(ar, module, pool);
}
