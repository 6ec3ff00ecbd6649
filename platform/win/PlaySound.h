#pragma once
// PlaySoundA over a replaceable player: by default WAV files (PCM and float, what the
// call plays) on a thread of their own through the system's audio output, one sound at a
// time; no output device means nothing plays and nothing fails. Never call it from an
// audio thread.
#include "platform/win/ModulePath.h"
#include "platform/win/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_FILENAME = 0x00020000;

// What plays the sounds.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // name: a file to play instead of any sound playing, or null or empty to stop.
    // Without SND_ASYNC it returns when the sound ends or is stopped (from another thread).
    // False when the file cannot be played.
    virtual BOOL Play(const char* name, DWORD flags) = 0;
};

// Installs a player (not owned; null: the default one) and answers the one before.
ISoundPlayer* SetSoundPlayer(ISoundPlayer* player);

// The module argument is not used: names are files.
BOOL PlaySoundA(const char* name, HMODULE module, DWORD flags);
