#include "engine/modules/ModuleResources.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <algorithm>
#include <string>

namespace {

// Byte count, version and type id.
constexpr size_t kHeaderBytes = 8;

std::string ResourceMessage(uint16_t id, const char* why)
{
    return "built-in module resource " + std::to_string(id) + " " + why;
}

// Clears the engine's loading flag and puts it back when it goes out of scope.
class LoadingFlagPause {
public:
    explicit LoadingFlagPause(IEngineServices* engine) : m_engine(engine)
    {
        if (m_engine) {
            m_saved = m_engine->IsLoading();
            m_engine->SetLoading(false);
        }
    }
    LoadingFlagPause(const LoadingFlagPause&) = delete;
    LoadingFlagPause& operator=(const LoadingFlagPause&) = delete;
    ~LoadingFlagPause()
    {
        if (m_engine)
            m_engine->SetLoading(m_saved);
    }

private:
    IEngineServices* m_engine;
    bool m_saved = false;
};

} // namespace

ModuleResourceError::ModuleResourceError(uint16_t id, const char* why)
    : std::runtime_error(ResourceMessage(id, why)), m_id(id)
{
}

std::span<const unsigned char> FindModuleResource(uint16_t id)
{
    const auto table = GetModuleResourceTable();
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const ModuleResourceEntry& e, uint16_t key) { return e.id < key; });
    if (it == table.end() || it->id != id || it->bytes == nullptr)
        return {};
    return {it->bytes, it->size};
}

void LoadModuleFromResourceBytes(CInstCustom& module, uint16_t id, std::span<const unsigned char> bytes)
{
    LoadingFlagPause pause(module.Engine());
    if (bytes.empty())
        throw ModuleResourceError(id, "is empty");
    if (bytes.size() < kHeaderBytes || bytes.size() > UINT(-1))
        throw ModuleResourceError(id, "is too short for its header");
    // The file only reads the bytes; it never writes or grows over them.
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    UINT byteCount = 0;
    WORD version = 0;
    WORD typeId = 0;
    ar >> byteCount >> version >> typeId;
    // The resource holds a module body, whatever the module reads from a schematic.
    module.CInstCustom::Load(ar, int16_t(version));
    ar.Close();
    file.Close();
    module.SetModuleNumber(0);
    module.OnAttach();
}

void CInstCustom::LoadFromModuleResource(uint16_t resourceId)
{
    LoadModuleFromResourceBytes(*this, resourceId, FindModuleResource(resourceId));
}
