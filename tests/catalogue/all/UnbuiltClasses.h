#pragma once
// The classes that factory rows name but that this build does not have yet. A class
// leaves the list in the change that registers it; the tests fail while it is in both.
#include <array>

// clang-format off
inline constexpr std::array kUnbuiltClasses = {
    "CInstASIOPanel",
    "CInstAreaToFloat", "CInstAreaUnion", "CInstAudioDevices",
    "CInstAudioInOuts", "CInstAudioSelect",
    "CInstBitmapArray", "CInstBitmapArray2", "CInstBitmapCreate", "CInstBitmapFile",
    "CInstBitmapGetAt", "CInstBitmapResize", "CInstBitmapSH", "CInstBitmapSave",
    "CInstBitmapSize", "CInstBitmapToView", "CInstClearAudio", "CInstColour",
    "CInstColourDialog", "CInstColourMatrix", "CInstColourMatrixSet", "CInstColourToHSV",
    "CInstColourToInt",
    "CInstDMX", "CInstDSInDevices", "CInstDSInSelect", "CInstDirectInputJoystick",
    "CInstDirectInputJoystickList", "CInstDrawClip", "CInstDrawGraphDots",
    "CInstDrawGraphLines", "CInstDrawLoop",
    "CInstDrawPALines", "CInstDrawRotate", "CInstDrawScale", "CInstEmacsys", "CInstEmacsysGSM",
    "CInstExeBackCol", "CInstExeZoom", "CInstExternalDll",
    "CInstFileDialog", "CInstFillLinearGradRect",
    "CInstFillRadialGradRect", "CInstFindFiles",
    "CInstFloatToArea",
    "CInstFolderDialog", "CInstFrameDll", "CInstGenerateGuid", "CInstGetPixel", "CInstGraphToPA",
    "CInstGridToPixel", "CInstGridToPixelArea", "CInstGuiDropList", "CInstGuiEdit", "CInstGuiPopupList",
    "CInstHDSerial", "CInstHSVToColour", "CInstIndexSelector", "CInstIntToColour", "CInstIsKeyPressed",
    "CInstLabJack", "CInstLabJackLV", "CInstLowLevel", "CInstMAC", "CInstMidiAftertouch", "CInstMidiBuffer",
    "CInstMidiCC", "CInstMidiChannelFilter", "CInstMidiEvent", "CInstMidiFilterPort",
    "CInstMidiInDevices", "CInstMidiInSelect", "CInstMidiInputSelector", "CInstMidiMono",
    "CInstMidiNoteEqual", "CInstMidiNoteEvent", "CInstMidiOutDevices", "CInstMidiOutSelect",
    "CInstMidiOutputSelector", "CInstMidiPitchBend", "CInstMidiPort", "CInstMidiSetPort",
    "CInstMidiStringToSysex", "CInstMidiSysexToString", "CInstMidiToInt",
    "CInstModuleGuiSupersed", "CInstMouseDropFiles", "CInstMsgBox", "CInstMultiLineEdit",
    "CInstNoteNameToInt", "CInstOWL",
    "CInstPen",
    "CInstPixelToGrid", "CInstPixelToGridArea", "CInstPluginFolder",
    "CInstRacing", "CInstSFZ", "CInstSchematicFolder", "CInstSetPixel", "CInstShellExecute",
    "CInstShowCursor", "CInstSignalAnalyser", "CInstSmooth", "CInstStreamAsioIn", "CInstStreamAsioOut",
    "CInstStreamDirectSoundIn", "CInstStreamDirectSoundOut", "CInstStreamFruityIn",
    "CInstStreamRubyToMono",
    "CInstStreamToRuby",
    "CInstSvg", "CInstSystemFolders", "CInstSystemFonts", "CInstTextLoad", "CInstTextSave", "CInstViewResize",
    "CInstViewScale", "CInstViewSection", "CInstViewSize",
    "CInstViewWindow", "CInstVstPluginInfo",
    "CInstWebURL", "CInstWiiNunchuck", "CInstWiimote", "CInstWiimoteIR",
    "CInstXBox360", "CInstXSettings", "CInstXimea",
};
// clang-format on
