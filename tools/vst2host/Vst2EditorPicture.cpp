/*
 * Opens the editor in a session of its own, gives it idle rounds to draw, then writes its window's
 * picture.
 */
#include "tools/vst2host/Vst2EditorPicture.h"

#include "tools/vst2host/Vst2EditorSession.h"

namespace {

constexpr int kIdleRounds = 3;

} // namespace

void WriteVst2EditorPicture(Vst2Instance& instance, const std::string& path, std::ostream& out)
{
    Vst2EditorSession session(instance);
    for (int round = 0; round < kIdleRounds; ++round)
        session.ServeOnce();
    session.WritePicture(path, out);
}
