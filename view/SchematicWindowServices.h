#pragma once
// The engine's road to the schematic window. Called on any thread: on our window thread it
// paints at once; on any other (the host's, the audio thread's) it only records, and the
// window's timer 101 carries the repaint out.
class SchematicWindowServices;

// Installs the window's services for the process (once; later calls do nothing).
void InstallSchematicWindowServices();
