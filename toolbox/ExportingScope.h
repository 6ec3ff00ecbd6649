#pragma once
// The engine's export flag for the duration of a product's save: code components store
// their images without their texts.
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"

class ExportingScope {
public:
    explicit ExportingScope(CSynth* synth) : m_registry(synth ? synth->GetRegistry() : nullptr)
    {
        if (m_registry) {
            m_before = m_registry->m_exporting;
            m_registry->m_exporting = true;
        }
    }
    ~ExportingScope()
    {
        if (m_registry)
            m_registry->m_exporting = m_before;
    }
    ExportingScope(const ExportingScope&) = delete;
    ExportingScope& operator=(const ExportingScope&) = delete;

private:
    CEngineRegistry* m_registry;
    bool m_before = false;
};
