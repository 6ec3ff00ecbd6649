#include "components/system/SystemClasses.h"

#include "components/system/dll/CInstExternalDll.h"
#include "components/system/files/CInstFileDialog.h"
#include "components/system/files/CInstFindFiles.h"
#include "components/system/files/CInstFolderDialog.h"
#include "components/system/dll/CInstFrameDll.h"
#include "components/system/info/CInstGenerateGuid.h"
#include "components/system/info/CInstHDSerial.h"
#include "components/system/net/CInstHttpGet.h"
#include "components/system/net/CInstHttpPost.h"
#include "components/system/info/CInstIsKeyPressed.h"
#include "components/system/info/CInstLowLevel.h"
#include "components/system/info/CInstMAC.h"
#include "components/system/net/CInstNetworkClient.h"
#include "components/system/net/CInstNetworkServer.h"
#include "components/system/info/CInstRacing.h"
#include "components/system/waves/CInstSFZ.h"
#include "components/system/info/CInstSignalAnalyser.h"
#include "components/system/files/CInstSvg.h"
#include "components/system/waves/CInstWaveFileArray.h"
#include "components/system/waves/CInstWaveLoad.h"
#include "components/system/waves/CInstWaveSave.h"

namespace {

constexpr auto kRows = std::to_array<InstClassEntry>({
    {340, 0, &CreateInstOf<CInstWaveLoad>},
    {364, 0, &CreateInstOf<CInstWaveFileArray>},
    {539, 0, &CreateInstOf<CInstWaveSave>},
    {653, 0, &CreateInstOf<CInstHttpGet>},
    {605, 0, &CreateInstOf<CInstHttpPost>},
    {489, 0, &CreateInstOf<CInstSFZ>},
    {1185, 0, &CreateInstOf<CInstSvg>},
    {253, 0, &CreateInstOf<CInstIsKeyPressed>},
    {1090, 0, &CreateInstOf<CInstRacing>},
    {606, 0, &CreateInstOf<CInstGenerateGuid>},
    {531, 0, &CreateInstOf<CInstHDSerial>},
    {530, 0, &CreateInstOf<CInstMAC>},
    {405, 0, &CreateInstOf<CInstLowLevel>},
    {271, 0, &CreateInstOf<CInstFindFiles>},
    {103, 0, &CreateInstOf<CInstFileDialog>},
    {1193, 0, &CreateInstOf<CInstFolderDialog>},
    {145, 0, &CreateInstOf<CInstSignalAnalyser>},
    {1070, 0, &CreateInstOf<CInstExternalDll>},
    {1069, 0, &CreateInstOf<CInstFrameDll>},
});

// The network components keep their ids themselves: the older ones carry the current ones.
constexpr auto kSystemClasses =
    JoinRows(kRows, RowsOf<CInstNetworkClient>(), RowsOf<CInstNetworkServer>());

} // namespace

std::span<const InstClassEntry> GetSystemClasses()
{
    return kSystemClasses;
}
