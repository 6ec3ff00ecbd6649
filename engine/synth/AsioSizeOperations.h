#pragma once
// The ASIO driver's buffer sizes as components read them. The device library installs the
// operations when the component classes are registered; before that, and while no driver
// is open, every size is 0.
struct AsioSizeOperations {
    int (*preferred)() = nullptr;
    int (*minimum)() = nullptr;
    int (*maximum)() = nullptr;
    int (*granularity)() = nullptr;
};
void InstallAsioSizeOperations(const AsioSizeOperations& operations);

int AsioSizes_Preferred();
int AsioSizes_Minimum();
int AsioSizes_Maximum();
int AsioSizes_Granularity();
