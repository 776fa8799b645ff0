// Runs one program and reports what the kernel counts for it alone.
//
// Usage: OwnUsage FD PROGRAM [ARGUMENT...]
//
// The peak resident set the kernel reports for a reaped child carries the
// high-water mark of the memory it ran in before its exec; a child started
// with vfork (as posix_spawn does) ran in its parent's, so a benchmark's own
// memory would be counted as the program's. This small program starts the
// program from its own small memory instead, reaps it and writes on FD, as
// lines of text:
//   "started PID START_MS" right after the start, and
//   "ended STATUS END_MS CPU_MS PEAK_KB" once it is reaped,
// the times on CLOCK_MONOTONIC, CPU and peak those of the program and every
// descendant it waited for. It ends with the program's exit status, or
// 128 + the signal that ended it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void report(int fd, const char *line, int length)
{
    while (length > 0) {
        const ssize_t written = write(fd, line, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::exit(125);
        line += written;
        length -= int(written);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: OwnUsage FD PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    const int fd = std::atoi(argv[1]);
    // The program gets none of the report.
    if (fd <= 2 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
        std::fprintf(stderr, "OwnUsage: no report descriptor %s\n", argv[1]);
        return 125;
    }
    char line[160];
    pid_t pid = 0;
    const double start = nowMs();
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        report(fd, "failed\n", 7);
        return 127;
    }
    report(fd, line, std::snprintf(line, sizeof line, "started %d %.6f\n", int(pid), start));
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return 125;
    }
    const double end = nowMs();
    const double cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    report(fd, line,
           std::snprintf(line, sizeof line, "ended %d %.6f %.3f %ld\n", status, end, cpuMs, long(usage.ru_maxrss)));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
