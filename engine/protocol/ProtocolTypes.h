#pragma once
// The types that pass through the component protocol. Records owned by later parts of
// the system are only declared here; the protocol hands them around by pointer.
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

class CInst;
class CInstCustom;
class CInstModuleGui;
class CInstWirelessOut;
class CSynth;
class CConnectorBase;
class CConnectorIn;
class CConnectorOut;
class CLink;
class CMouseEvent;
class CMidiMessage;
class CSchematicControlArea;
class CSoundProcess;
class CTimedEventBase;
class CStateData;
class CMemBlock;
class IPolyStreamEndPoint;
struct PointArrayRef;
struct PanelHitInfo;
struct PolySectionRecord;
struct CompileTarget;
struct CodeBuffer;
struct OffsetAllocator;
struct GuiItem;
struct RuleObject;
struct VoiceManager;
// The image matrix of the 32-bit vision components; only they know its definition.
namespace cv {
class Mat;
}

// A stamp that numbers one chain of calls caused by one event.
using CallId = uint32_t;

// The records by value (engine/protocol/GuiItem.h); the list owns them.
using GuiItemList = std::vector<GuiItem>;
using InstList = std::vector<CInst*>;
using WirelessOutList = std::vector<CInstWirelessOut*>;
using PolyEndPointList = std::vector<IPolyStreamEndPoint*>;
using BusNameList = std::vector<CString>;
using BitmapArray = std::vector<Gdiplus::Bitmap*>;
using MemArray = std::vector<CMemBlock*>;
