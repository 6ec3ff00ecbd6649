#pragma once
// What the schematic window sends its frame for the frame's status bar: the record the
// editor's status bar sends too (editor/StatusTextsRecord.h).
#include "editor/StatusTextsRecord.h"

using SchematicStatusRecord = StatusTextsRecord;
