#pragma once
// The component classes of the engine core that the factory creates by type id: modules
// (1 and the module-based ids 542 and 543), module inputs and outputs (138, 139 and the
// old typed ids), module panels (1191, 1192), wireless outputs and inputs (401, 419, 402
// and their earlier fixed ids) and the retired types rebuilt as modules.
#include <cstdint>

class CInst;
class CInstCustom;
class CSynth;

// The factory's way to enter a class under every id whose row names it (the catalogue's
// RegisterInstClass); answers the number of ids entered.
using InstClassRegistrar = int (*)(const char* className,
                                   CInst* (*create)(int32_t typeId, CSynth* synth, CInstCustom* parent,
                                                    int32_t x, int32_t y));

// Enters the classes above; called once on the start-up road, and by tests.
void RegisterEngineClasses(InstClassRegistrar registerClass);
