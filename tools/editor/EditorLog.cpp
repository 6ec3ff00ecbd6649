/*
 * Writes whole lines to one file under a mutex, so lines from different threads do not mix. Until
 * Open succeeds, Line drops its text.
 */
#include "tools/editor/EditorLog.h"

#include "tools/editor/EditorExit.h"
#include "tools/hostcommon/EditorScript.h"

void EditorLog::Open(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_out)
        throw EditorExit(kEditorExitFile, path + ": the log cannot be written");
    m_path = path;
}

void EditorLog::Line(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    if (!m_out.is_open())
        return;
    m_out << text << '\n';
    // Flushed per line, so the log is up to date even if the run ends abruptly.
    m_out.flush();
}

std::string EditorLog::Quote(const std::string& text) { return QuoteScriptText(text); }
