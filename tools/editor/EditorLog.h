#pragma once
// The run's log: one line per menu, dialog, status text, cursor change, tooltip and debug
// line, in the order they happen. Any thread may write (message boxes and debug lines
// come from the engine's threads too). Without a file it keeps nothing.
#include <fstream>
#include <mutex>
#include <string>

class EditorLog {
public:
    // Opens the file (replacing it); throws EditorExit (file) when it cannot be written.
    void Open(const std::string& path);
    void Line(const std::string& text);
    // "text" with quotes and backslashes escaped and line ends as \n.
    static std::string Quote(const std::string& text);

private:
    std::mutex m_mutex;
    std::ofstream m_out;
    std::string m_path;
};
