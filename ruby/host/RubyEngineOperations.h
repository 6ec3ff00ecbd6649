#pragma once
// What the engine's seams of the Ruby host and the Ruby component reach once the host
// starts: disposal of events through the host, switching a Ruby component off, and the
// job that sets a Ruby component's output value for a timed trigger.

void InstallRubyEngineOperations();
