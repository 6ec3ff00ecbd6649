#include "platform/win/PlaySound.h"

#include "platform/win/RtAudioSoundPlayer.h"

#include <atomic>

namespace {

std::atomic<ISoundPlayer*>& InstalledPlayer()
{
    static std::atomic<ISoundPlayer*> player{nullptr};
    return player;
}

ISoundPlayer& DefaultPlayer()
{
    static CRtAudioSoundPlayer player;
    return player;
}

} // namespace

ISoundPlayer* SetSoundPlayer(ISoundPlayer* player)
{
    return InstalledPlayer().exchange(player);
}

BOOL PlaySoundA(const char* name, HMODULE, DWORD flags)
{
    ISoundPlayer* player = InstalledPlayer().load();
    try {
        return (player ? *player : DefaultPlayer()).Play(name, flags);
    } catch (...) {
        return FALSE;
    }
}
