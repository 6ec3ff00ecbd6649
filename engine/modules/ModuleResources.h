#pragma once
// The built-in module definitions embedded in the library: each is the bytes of a
// "MODULE" resource (a 32-bit byte count, the 16-bit file version of the body, the type
// id 1 and a module body). The table is generated at build time from bodies written by
// our own save code; an id whose body has not been authored yet has no bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

class CInstCustom;

struct ModuleResourceEntry {
    uint16_t id;
    const unsigned char* bytes; // null for an empty body
    size_t size;
};

// A built-in module resource that is missing, empty or too short to hold its header.
class ModuleResourceError : public std::runtime_error {
public:
    ModuleResourceError(uint16_t id, const char* why);
    uint16_t GetResourceId() const { return m_id; }

private:
    uint16_t m_id;
};

// The generated table, sorted by id.
std::span<const ModuleResourceEntry> GetModuleResourceTable();
// The bytes of a resource; empty for an unknown id or a body not authored yet.
std::span<const unsigned char> FindModuleResource(uint16_t id);

// Fills the module from resource bytes (header and body); `id` names the resource in
// errors. The engine's loading flag is cleared for the duration and put back, also when
// the read fails, so the components built here never join a schematic load's list of
// new components. Afterwards the module number is 0 and the module is attached.
void LoadModuleFromResourceBytes(CInstCustom& module, uint16_t id, std::span<const unsigned char> bytes);
