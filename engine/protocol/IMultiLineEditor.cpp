/*
 * Keeps the installed editor factory in one atomic pointer; creation loads it once, so the null
 * test and the call use the same value.
 */
#include "engine/protocol/IMultiLineEditor.h"

#include <atomic>

namespace {

std::atomic<MultiLineEditorFactory> g_factory{nullptr};

} // namespace

void SetMultiLineEditorFactory(MultiLineEditorFactory factory) { g_factory.store(factory); }

std::unique_ptr<IMultiLineEditor> CreateMultiLineEditor(IEmbeddedEditor* owner)
{
    const MultiLineEditorFactory factory = g_factory.load();
    return factory ? factory(owner) : nullptr;
}
