#pragma once
// RubyEditConnector: how Ruby code sees a connector of its component, equal to its index
// and to its label, ordered by index; and String's comparisons patched so that a label
// equals its connector (a case/when on a connector matches by label).

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitRubyEditConnectorClass();
