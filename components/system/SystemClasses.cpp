#include "components/system/SystemClasses.h"

#include "components/system/CInstExternalDll.h"
#include "components/system/CInstFileDialog.h"
#include "components/system/CInstFindFiles.h"
#include "components/system/CInstFolderDialog.h"
#include "components/system/CInstFrameDll.h"
#include "components/system/CInstGenerateGuid.h"
#include "components/system/CInstHDSerial.h"
#include "components/system/CInstHttpGet.h"
#include "components/system/CInstHttpPost.h"
#include "components/system/CInstIsKeyPressed.h"
#include "components/system/CInstLowLevel.h"
#include "components/system/CInstMAC.h"
#include "components/system/CInstNetworkClient.h"
#include "components/system/CInstNetworkServer.h"
#include "components/system/CInstRacing.h"
#include "components/system/CInstSFZ.h"
#include "components/system/CInstSignalAnalyser.h"
#include "components/system/CInstSvg.h"
#include "components/system/CInstWaveFileArray.h"
#include "components/system/CInstWaveLoad.h"
#include "components/system/CInstWaveSave.h"

namespace {

constexpr InstClassEntry kSystemClasses[] = {
    {"CInstWaveLoad", &CreateInstOf<CInstWaveLoad>},
    {"CInstWaveFileArray", &CreateInstOf<CInstWaveFileArray>},
    {"CInstWaveSave", &CreateInstOf<CInstWaveSave>},
    {"CInstNetworkClient", &CreateInstOf<CInstNetworkClient>},
    {"CInstNetworkServer", &CreateInstOf<CInstNetworkServer>},
    {"CInstHttpGet", &CreateInstOf<CInstHttpGet>},
    {"CInstHttpPost", &CreateInstOf<CInstHttpPost>},
    {"CInstSFZ", &CreateInstOf<CInstSFZ>},
    {"CInstSvg", &CreateInstOf<CInstSvg>},
    {"CInstIsKeyPressed", &CreateInstOf<CInstIsKeyPressed>},
    {"CInstRacing", &CreateInstOf<CInstRacing>},
    {"CInstGenerateGuid", &CreateInstOf<CInstGenerateGuid>},
    {"CInstHDSerial", &CreateInstOf<CInstHDSerial>},
    {"CInstMAC", &CreateInstOf<CInstMAC>},
    {"CInstLowLevel", &CreateInstOf<CInstLowLevel>},
    {"CInstFindFiles", &CreateInstOf<CInstFindFiles>},
    {"CInstFileDialog", &CreateInstOf<CInstFileDialog>},
    {"CInstFolderDialog", &CreateInstOf<CInstFolderDialog>},
    {"CInstSignalAnalyser", &CreateInstOf<CInstSignalAnalyser>},
    {"CInstExternalDll", &CreateInstOf<CInstExternalDll>},
    {"CInstFrameDll", &CreateInstOf<CInstFrameDll>},
};

} // namespace

std::span<const InstClassEntry> GetSystemClasses()
{
    return kSystemClasses;
}
