#pragma once
// The export-time driver notice belongs to the hardware library, which stands above the
// engine: it installs its walk here, and CInstCustom::CheckDriverDlls calls it. Without
// it the check shows nothing and answers false.
class CInstCustom;

using DriverNoticeWalk = bool (*)(CInstCustom* module);
// Installed once, before any export; null uninstalls.
void InstallDriverNoticeWalk(DriverNoticeWalk walk);
DriverNoticeWalk GetDriverNoticeWalk();
