#pragma once
// The factory rows the VST 2 deliverables put over the common ones (the capability
// component at 141; 427 the class of 607; 606 and 607 nothing); they hold their ids
// whenever the component classes register. Once per process.
void InstallVst2FactoryRows();
