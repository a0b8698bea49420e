/*
 * Runs PKUNZIP under ptrace, stopping it at the entry and exit of its system calls until the
 * caller's `picks` accepts one. At that moment `then` acts, and EndOf waits for the program to
 * finish. The child asks to be traced before its exec, so RunHeld must take the stop caused by the
 * exec before it sets options and steps on.
 */
#include "traced_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace pkunzip_test {

std::string SystemCall::Text(int index) const {
    std::string text;
    char block[256];
    for (std::uint64_t at = Args[index];; at += sizeof block) {
        struct iovec local = {block, sizeof block};
        struct iovec remote = {reinterpret_cast<void*>(at), sizeof block};
        ssize_t got = ::process_vm_readv(Pid, &local, 1, &remote, 1, 0);
        if (got <= 0) return text;
        for (ssize_t i = 0; i < got; ++i) {
            if (block[i] == '\0') return text;
            text += block[i];
        }
    }
}

namespace {

// A program ended by SIGKILL, signal 9, gives 137.
int StatusOf(int raw) { return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw); }

// Between fork and exec only what a signal handler may call.
[[noreturn]] void StartTraced(char* const argv[], const char* dir) {
    int nowhere = ::open("/dev/null", O_RDWR);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    // If a standard stream was closed, open may have returned its number, and closing that would
    // undo the dup2.
    if (nowhere > STDERR_FILENO) ::close(nowhere);
    // If this or the exec fails, the child exits instead of stopping, which RunHeld reports as a
    // program that could not be traced.
    if (::chdir(dir) != 0 || ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::execv(argv[0], argv);
    ::_exit(127);
}

// How the program ended; one that is still there after a minute is
// killed, so that a test that holds it wrongly fails and does not hang.
int EndOf(pid_t child) {
    int raw = 0;
    // 6000 waits of 10 ms make the minute.
    for (int waits = 0; waits < 6000; ++waits) {
        pid_t got = ::waitpid(child, &raw, WNOHANG);
        // A report of a mere stop is not an end, so the wait goes on.
        if (got == child && !WIFSTOPPED(raw)) return raw;
        if (got < 0) return raw;
        ::usleep(10000);
    }
    ADD_FAILURE() << "the held program never ended";
    ::kill(child, SIGKILL);
    ::waitpid(child, &raw, 0);
    return raw;
}

}  // namespace

Held RunHeld(const std::vector<std::string>& args, const std::string& dir,
             const std::function<bool(const SystemCall&)>& picks,
             const std::function<bool(const SystemCall&)>& then) {
    Held held;
    std::vector<std::string> words = {PKUNZIP_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These point into `words`, which must not change from here on. The array is built before the
    // fork because the child may not allocate memory.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) StartTraced(argv.data(), dir.c_str());
    int raw = 0;
    // Stopped by its exec first.
    if (::waitpid(child, &raw, 0) != child || !WIFSTOPPED(raw)) {
        ADD_FAILURE() << "the program could not be traced";
        held.Status = StatusOf(raw);
        return held;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    SystemCall call;
    call.Pid = child;
    // A signal that stopped the program has not reached it yet; it is handed over with the next
    // PTRACE_SYSCALL, or the program would never see it.
    int deliver = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, deliver);
        deliver = 0;
        if (::waitpid(child, &raw, 0) != child || !WIFSTOPPED(raw)) break;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the stops at system calls, which sets them apart from
        // a real SIGTRAP.
        if (WSTOPSIG(raw) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(raw);
            continue;
        }
        struct __ptrace_syscall_info info {};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
        // The same object serves every stop. At an exit it still holds the number and arguments
        // from the entry, so `picks` can judge them with the result; at an entry, Result is that
        // of the call before.
        call.Entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
        if (call.Entry) {
            call.Number = info.entry.nr;
            for (int i = 0; i < 6; ++i) call.Args[i] = info.entry.args[i];
        } else {
            call.Result = info.exit.rval;
        }
        if (!picks(call)) continue;
        held.Stopped = true;
        if (then(call)) ::ptrace(PTRACE_DETACH, child, nullptr, nullptr);
        raw = EndOf(child);
        break;
    }
    held.Status = StatusOf(raw);
    return held;
}

}  // namespace pkunzip_test
