#pragma once
// The engine's registration lists of components that asked to hear of an engine event,
// and of the components that hold a mouse capture. The engine owns one: its Add and
// Remove operations change the lists and its notifications walk them; everything else
// (its audio device paths, the tests) reads them through CSynth::GetListeners.
//
// No lock, as for every registration list: they change on the thread that creates and
// deletes components, except the buffered inputs and stream end points, which the
// audio thread walks and which change under the engine lock.
#include "engine/synth/RegistrationList.h"

class CInst;
class IAboutToCloseListener;
class IAfterLoadListener;
class IAudioDeviceListener;
class IBufferedInput;
class IMainSoundProcessListener;
class IMidiInputListener;
class IMidiOutputListener;
class IPolyStreamStartPoint;
class IPreCompileListener;
class ISampleRateListener;
class IStreamEndPoint;
class IWorkerThreadOwner;

struct EngineListenerLists {
    RegistrationList<CInst> mouseCaptures; // a component may stand here more than once
    RegistrationList<IBufferedInput> bufferedInputs;
    RegistrationList<IPreCompileListener> preCompileListeners;
    RegistrationList<IWorkerThreadOwner> workerThreadOwners;
    RegistrationList<IAboutToCloseListener> aboutToCloseListeners;
    RegistrationList<IAfterLoadListener> afterLoadListeners;
    RegistrationList<IAudioDeviceListener> audioDeviceListeners;
    RegistrationList<ISampleRateListener> sampleRateListeners;
    RegistrationList<IMainSoundProcessListener> mainSoundProcessListeners;
    RegistrationList<IStreamEndPoint> streamEndPoints;
    RegistrationList<IPolyStreamStartPoint> polyStartPoints;
    RegistrationList<IMidiInputListener> midiInListeners;
    RegistrationList<IMidiOutputListener> midiOutListeners;
};
