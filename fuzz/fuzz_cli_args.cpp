// The tavlo CLI fed any arguments (the input split at NUL bytes, after a command the first byte
// picks): it ends with 0, 1 or 2 and nothing else, and after a usage error (2) it never opened
// the port, a pseudo-terminal this target holds and watches.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Line {
    int master = -1, slave = -1, watch = -1;
    std::string path;
    Line() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) std::abort();
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        path = name;
        watch = ::inotify_init1(IN_NONBLOCK);
        if (watch < 0 || ::inotify_add_watch(watch, name, IN_OPEN) < 0) std::abort();
    }
    // Whether anyone opened the line since the last look; leaves it as a fresh line.
    bool opened() {
        char buffer[4096];
        bool any = false;
        while (::read(watch, buffer, sizeof buffer) > 0) any = true;
        while (::read(master, buffer, sizeof buffer) > 0) {
        }
        ::ioctl(slave, TIOCNXCL);
        return any;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Line line;
    static const char* const commands[] = {"send",   "settings", "clock",     "check",     "ports",
                                           "render", "--help",   "--version", "-platform", ""};
    if (size == 0 || size > 512) return 0;
    std::vector<std::string> args{TAVLO_CLI, commands[data[0] % std::size(commands)]};
    std::string arg;
    for (std::size_t i = 1; i < size && args.size() < 12; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(arg);
    // The port is always the watched line, unless the arguments name another before it.
    args.push_back("--port");
    args.push_back(line.path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    line.opened();
    pid_t pid = 0;
    if (::posix_spawn(&pid, TAVLO_CLI, &files, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&files);
    // A command that really sends takes 0.1 s a frame: one that runs long is ended and not
    // judged.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            line.opened();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const bool opened = line.opened();
    if (!WIFEXITED(status)) std::abort();
    const int code = WEXITSTATUS(status);
    if (code != 0 && code != 1 && code != 2) std::abort();
    if (code == 2 && opened) std::abort();
    return 0;
}
