#pragma once
// What the host prints about a plug-in: the factory and its classes, the instance's buses
// parameters and programs, parameter values, and the events the plug-in sent.
#include <iosfwd>
#include <vector>

class Vst3Module;
class Vst3Instance;
struct OutputEvent;

void PrintModule(std::ostream& out, const Vst3Module& module);
void PrintInstance(std::ostream& out, const Vst3Instance& instance);
// Each parameter's normalized value now.
void PrintParameterValues(std::ostream& out, const Vst3Instance& instance);
void PrintOutputEvents(std::ostream& out, const std::vector<OutputEvent>& events);
