// tavlo render of a text that fills the whole store (2040 full cells), as a separate process:
// wall time and peak memory (the child's maximum resident set, from wait4), median of 5 runs,
// at the default 8 pixels a dot and at 4.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Times a separate renderer process under a fixed load. The main function builds one long text and
// passes it to five runs at each scale; each run spawns the program, waits for it and returns its
// time and peak memory, which are then sorted for the printed figures.
extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double mebibytes = 0;
};

Run renderOnce(const std::string& tavlo, const std::string& text, const std::string& scale) {
    const std::string png = "/tmp/bench_render_" + std::to_string(getpid()) + ".png";
    std::vector<std::string> args{tavlo, "render", "--scale", scale, "--png", png, text};
    std::vector<char*> argv;
    // These pointers refer to the strings' own buffers, so args must stay unchanged until the
    // spawn; the list must end in a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, tavlo.c_str(), &actions, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    // Reports the usage of this one child, so an earlier, larger run cannot raise the figure.
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    unlink(png.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tavlo render failed\n");
        return run;
    }
    // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1 - 0.8 = 0.2 s.
    run.seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                  static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    run.mebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

}  // namespace

int main() {
    const std::string tavlo = std::string(TAVLO_BIN_DIR) + "/tavlo";
    const std::string common = "欢迎光临今日特价新品上市营业时间全场八折会员优惠请进";
    std::vector<std::string> hanzi;
    // Each of these characters takes three bytes in UTF-8, so steps of three never split one.
    for (std::size_t i = 0; i < common.size(); i += 3) hanzi.push_back(common.substr(i, 3));
    std::string text;
    for (int i = 0; i < 2040; ++i) text += hanzi[static_cast<std::size_t>(i) % hanzi.size()];

    for (const char* scale : {"8", "4"}) {
        std::vector<double> seconds, memory;
        for (int i = 0; i < 5; ++i) {
            const Run r = renderOnce(tavlo, text, scale);
            seconds.push_back(r.seconds);
            memory.push_back(r.mebibytes);
        }
        // Time and memory are sorted separately, so the two medians may come from different runs;
        // of five values, index 2 is the median and index 4 the largest.
        std::sort(seconds.begin(), seconds.end());
        std::sort(memory.begin(), memory.end());
        std::printf(
            "tavlo render, 2040 full cells, %s px a dot: median %.3f s (worst %.3f s), peak "
            "memory median %.1f MiB (worst %.1f MiB)\n",
            scale, seconds[2], seconds[4], memory[2], memory[4]);
    }
    std::printf("aim: <= 0.3 s and <= 60 MiB\n");
    return 0;
}
