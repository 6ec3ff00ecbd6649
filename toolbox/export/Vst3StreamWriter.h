#pragma once
// The schematic stream of an exported VST 3 product: the description record filled from
// the export settings, the no-cache byte, the code memory size and the Ruby time-out,
// then the common body every product shares (bitmap pool, the module, the paths to its
// preset storage and to its first delay-compensation component). A plug-in instance
// reads exactly this back.
#include "platform/mfc/CArchive.h"
#include "shell/SchematicPaths.h"

struct Vst3ExportSettings;
class CBitmapPool;
class CInstCustom;

// Writes the whole stream of module into ar. Runs on the UI thread of the editor, with
// the module inside an engine. Only the bitmaps in use of the pool are saved, and the
// pool holds all its bitmaps again afterwards, also when the save was cancelled or
// failed. The pool is the engine's unless another is given; a module without engine
// and without a given pool saves an empty one.
void WriteVst3Stream(CArchive& ar, CInstCustom& module, const Vst3ExportSettings& settings,
                     CBitmapPool* pool = nullptr);
// The view zoom of the module's parent (its own without one), which an exported panel
// keeps.
float ParentViewZoom(CInstCustom& module);
// The common body alone (the other products share it).
void WriteCommonBody(CArchive& ar, CInstCustom& module, CBitmapPool* pool = nullptr);
