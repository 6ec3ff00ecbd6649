#pragma once
// The components that a schematic's body names by path after its root module, by type
// id: its preset manager, then its first delay-compensation component. The export
// writes both paths and a plug-in instance reads them back and checks what they reach.
constexpr int kPresetManagerTypeId = 190;
constexpr int kDelayCompensationTypeId = 453;
