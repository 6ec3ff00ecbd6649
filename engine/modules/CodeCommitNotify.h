#pragma once
// What a component with an embedded code editor does when the editing ends: its schematic
// window hears the states at the start and at the end (WM_NOTIFY kCodeCommitNotify) and
// makes one undoable change of them when they differ. Nothing without an engine or window.
class CInst;
class CMultiLineStateData;

void SendCodeCommit(CInst* component, const CMultiLineStateData& before, const CMultiLineStateData& after);
