#pragma once
// What the engine asks of a schematic's preset manager. The managers are components
// above the engine; they join the engine's manager list and their module's slot
// through this interface, so the engine refreshes them without knowing their class.
class IPresetManager {
public:
    // The program count and current program taken again from the inputs; from attach,
    // the current program is sent without forcing the presets to reload it.
    virtual void ApplyProgramInputs(bool fromAttach) = 0;
    // Every preset component below the manager gets its host parameter indexes again, in
    // host order.
    virtual void NumberParameters() = 0;

protected:
    ~IPresetManager() = default;
};
