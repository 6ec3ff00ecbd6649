#include "tools/vst3host/EditorPicture.h"

#include "tools/vst3host/EditorSession.h"

void WriteEditorPicture(Vst3Instance& instance, const std::string& path, std::ostream& out)
{
    EditorSession session(instance);
    session.Serve(3);
    session.WritePicture(path, out);
}
