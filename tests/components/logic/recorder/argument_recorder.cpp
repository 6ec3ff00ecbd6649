// A program the system-action tests start: it appends its pid, working folder and
// arguments to the file named by CORVANE_RECORD_FILE, one "key:value" line each and an
// "end" line, in one write. With CORVANE_RECORD_RELEASE set it then waits (at most ten
// seconds) until that file exists before it ends.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::string record = "pid:" + std::to_string(getpid()) + "\n";
    char folder[4096] = {};
    if (getcwd(folder, sizeof folder))
        record += std::string("cwd:") + folder + "\n";
    for (int i = 1; i < argc; ++i)
        record += std::string("arg:") + argv[i] + "\n";
    record += "end\n";
    if (const char* path = std::getenv("CORVANE_RECORD_FILE")) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const ssize_t written = write(fd, record.data(), record.size());
            close(fd);
            if (written != ssize_t(record.size()))
                return 2;
        }
    }
    if (const char* release = std::getenv("CORVANE_RECORD_RELEASE")) {
        struct stat st {};
        for (int waited = 0; waited < 2000 && stat(release, &st) != 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
