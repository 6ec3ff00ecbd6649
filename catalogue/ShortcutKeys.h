#pragma once
// The letter keys that insert a component of a type in the schematic window (pressed
// without Shift, Ctrl or Alt); the toolbox shows the letter beside the type's item.
// Sixteen fixed pairs; the keys are the upper-case letters (their virtual-key codes).

// The key of a type id, or 0 when it has none.
char GetShortcutKeyForType(int typeId);
// The type id of a key (its low 8 bits compared exactly), or -1 when no type has it.
int GetTypeForShortcutKey(int key);
