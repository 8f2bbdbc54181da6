/*
 * Runs a program as a child process with given arguments, environment, working folder and standard
 * input, and collects its output, error text and exit status under a timeout. run_program builds
 * the environment, argument arrays and resolved program path before the fork. The child wires the
 * pipes to descriptors 0-2, resets SIGINT, changes folder and execs. The parent then uses one poll
 * loop to feed input and drain both output pipes without blocking, and reaps the child at the end.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// Non-blocking, so a read or write in the poll loop returns EAGAIN instead of stalling when a pipe
// is empty or full.
void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The child's environment, whole: the inherited one with unset removed and
// env put in.
std::vector<std::string> child_environment(const std::map<std::string, std::string>& env,
                                           const std::vector<std::string>& unset) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // An entry with no '=' makes find return npos, so the whole entry counts as the name.
        const std::string name = entry.substr(0, entry.find('='));
        // Names given in env are dropped here and added back from env afterwards, so env overrides
        // what is inherited. Names in unset are dropped entirely.
        if (env.count(name) != 0 || std::find(unset.begin(), unset.end(), name) != unset.end()) continue;
        entries.push_back(entry);
    }
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    return entries;
}

// The program's file, looked up on the child's PATH as execvp would.
std::string program_path(const std::string& name, const std::vector<std::string>& environment) {
    // A name containing a slash is used as it stands, with no search.
    if (name.find('/') != std::string::npos) return name;
    // The default search path applies when the child's environment has no PATH. If PATH appears
    // more than once, the last entry wins.
    std::string path = "/usr/local/bin:/usr/bin:/bin";
    for (const auto& entry : environment)
        if (entry.rfind("PATH=", 0) == 0) path = entry.substr(5);
    size_t start = 0;
    // Using <= lets a trailing ':' produce a final empty field, and an empty field means the
    // current folder. "/bin::/usr/bin" tries /bin, then ., then /usr/bin.
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    // When no executable is found the bare name comes back, execve then fails and the child exits
    // with 127.
    return name;
}

}  // namespace

ProgramResult run_program(const std::vector<std::string>& argv, const std::string& input,
                          const std::map<std::string, std::string>& env,
                          const std::vector<std::string>& unset, const std::string& cwd,
                          int timeout_seconds) {
    ProgramResult result;
    int in_pipe[2], out_pipe[2], err_pipe[2];
    // If a pipe cannot be made, a default ProgramResult is returned and nothing is run.
    if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return result;

    // Everything the child needs is made before the fork: a thread of the
    // test (a mount's watchdog) may hold the allocator's lock at that
    // moment, and a child that allocates would wait for it for ever.
    const std::vector<std::string> environment = child_environment(env, unset);
    std::vector<char*> envp;
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execve does not search PATH, so the path is resolved here. An empty argv gives an empty
    // path, and the child exits with 127.
    const std::string program = argv.empty() ? std::string() : program_path(argv[0], environment);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in_pipe[0], 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        // After dup2 all six original ends are closed, so the child keeps only descriptors 0-2. If
        // the write end of the input pipe stayed open in the child, its standard input would never
        // reach end of file.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            ::close(fd);
        // As a user's shell starts it: Ctrl-C neither ignored nor blocked,
        // whatever the test runner was started with (a background job
        // ignores it).
        ::signal(SIGINT, SIG_DFL);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
        // A failed chdir exits with 126 and a failed exec with 127, so each shows in the status.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(program.c_str(), args.data(), envp.data());
        ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    ::signal(SIGPIPE, SIG_IGN);
    set_nonblocking(in_pipe[1]);
    set_nonblocking(out_pipe[0]);
    set_nonblocking(err_pipe[0]);

    size_t written = 0;
    int in_fd = in_pipe[1];
    // Empty input closes standard input at once, so the child sees end of file on its first read.
    if (input.empty()) {
        ::close(in_fd);
        in_fd = -1;
    }
    bool out_open = true, err_open = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    // The loop runs until both output pipes reach end of file. Standard input is polled only while
    // input remains to write.
    while (out_open || err_open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now()).count();
        // On timeout the child is killed and timed_out is set. Whatever output was read so far
        // stays in the result.
        if (left <= 0) {
            result.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        int n = 0;
        if (out_open) fds[n++] = {out_pipe[0], POLLIN, 0};
        if (err_open) fds[n++] = {err_pipe[0], POLLIN, 0};
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        // EINTR just goes round again with the time left recomputed. Any other poll error ends the
        // loop.
        if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == in_fd) {
                const ssize_t w = ::write(in_fd, input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<size_t>(w);
                // SIGPIPE is ignored above, so a child that closed its input makes the write fail,
                // for example with EPIPE, instead of killing the test. Any failure other than
                // EAGAIN counts the input as fully written, so the pipe gets closed.
                if (w < 0 && errno != EAGAIN) written = input.size();
                if (written == input.size()) {
                    ::close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            char buffer[65536];
            const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
            std::string& target = fds[i].fd == out_pipe[0] ? result.out : result.err;
            // Data is appended to out or err. End of file, or a read error other than EAGAIN,
            // stops polling that stream; EAGAIN just waits for the next poll.
            if (r > 0) {
                target.append(buffer, static_cast<size_t>(r));
            } else if (r == 0 || errno != EAGAIN) {
                (fds[i].fd == out_pipe[0] ? out_open : err_open) = false;
            }
        }
    }
    // Standard input can still be open here after a timeout or a poll error.
    if (in_fd >= 0) ::close(in_fd);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The status is the exit code only for a normal exit. A child ended by a signal, including the
    // timeout's SIGKILL, gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
