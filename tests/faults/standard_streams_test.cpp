// Standard streams a user's shell may hand over in odd states: closed, or
// non-blocking.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "device_drive.h"
#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

struct Drive {
    TempDir dir;
    Drive() {
        ::mkdir(dir.file("drive").c_str(), 0755);
        make_device_drive(dir.file("drive"), kFamicomRecord);
        ::mkdir(dir.file("work").c_str(), 0755);
    }
    std::map<std::string, std::string> env() const { return {{"CALDRIN_DRIVES", "E=" + dir.file("drive")}}; }
};

// Started with standard output closed, a file the script opens would get
// descriptor 1 and with it every console line.
TEST(StandardStreams, ClosedOutputNeverLandsInAScriptsFile) {
    Drive d;
    write_file(d.dir.file("work/mine.lua"),
               "local f = io.open('mine.txt', 'w')\n"
               "print('console text')\n"
               "io.stdout:flush()\n"
               "f:write('mine')\n"
               "f:close()\n");
    const ProgramResult r = run_program({"/bin/sh", "-c", "exec \"$0\" >&- 2>&-", CALDRIN_PROGRAM},
                                        "do mine.lua\nd 0 10\n", d.env(), {}, d.dir.file("work"));
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(d.dir.file("work/mine.txt")), "mine");
}

// Standard input that is non-blocking and empty for a while: the commands
// that come later still run.
TEST(StandardStreams, NonBlockingInputWaitsForTheCommands) {
    Drive d;
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    ::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        ::setenv("CALDRIN_DRIVES", ("E=" + d.dir.file("drive")).c_str(), 1);
        ::execl(CALDRIN_PROGRAM, CALDRIN_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_IGN);
    // Long enough for the program to meet an empty input first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string commands = "d 0 2\nq\n";
    ASSERT_EQ(::write(in[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    std::string output;
    char buffer[4096];
    pollfd p{out[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    ::close(in[1]);
    ::close(out[0]);
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("-0000: 00 07 \n-"), std::string::npos) << output;
}

}  // namespace
