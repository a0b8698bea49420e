#include "platform/mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A signal handler learns nothing but the signal and the faulting address,
// so where a scan may jump back to lives in a per-thread record, and what
// the process did with SIGBUS before in one record for the process.
struct Guard {
    sigjmp_buf jump;
    const char* begin;
    const char* end;
    bool armed;
};

thread_local Guard CurrentGuard{};
struct sigaction PreviousAction {};
std::once_flag HandlerInstalled;

// A fault outside a guarded scan is a real fault: the handler before ours,
// or the default action, which ends the process as it would have without us.
void PassOn(int signal, siginfo_t* info, void* context) {
    if ((PreviousAction.sa_flags & SA_SIGINFO) != 0 && PreviousAction.sa_sigaction != nullptr) {
        PreviousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (PreviousAction.sa_handler != SIG_DFL && PreviousAction.sa_handler != SIG_IGN) {
        PreviousAction.sa_handler(signal);
        return;
    }
    // Returning re-runs the faulting access, which now takes the default action.
    ::signal(signal, SIG_DFL);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    Guard& guard = CurrentGuard;
    const char* at = static_cast<const char*>(info->si_addr);
    if (guard.armed && at >= guard.begin && at < guard.end) {
        guard.armed = false;
        siglongjmp(guard.jump, 1);
    }
    PassOn(signal, info, context);
}

void InstallHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &PreviousAction);
}

std::uint64_t PageSize() { return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

MappedFile::~MappedFile() {
    if (bytes_ != nullptr) ::munmap(bytes_, size_);
}

int MappedFile::Map(const OpenFile& file, std::uint64_t length) {
    if (bytes_ != nullptr || length == 0 || file.Descriptor() < 0) return EINVAL;
    void* at = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.Descriptor(), 0);
    if (at == MAP_FAILED) return errno;
    bytes_ = static_cast<char*>(at);
    size_ = length;
    return 0;
}

void MappedFile::Release(std::uint64_t from, std::uint64_t to) const {
    std::uint64_t page = PageSize();
    from = (from + page - 1) / page * page;
    to = std::min(to, size_) / page * page;
    if (to > from) ::madvise(bytes_ + from, to - from, MADV_DONTNEED);
}

namespace mapped_detail {

bool RunGuarded(const MappedFile& map, void (*scan)(void*), void* context) {
    std::call_once(HandlerInstalled, InstallHandler);
    Guard& guard = CurrentGuard;
    std::uint64_t page = PageSize();
    guard.begin = map.Data();
    guard.end = map.Data() + (map.Size() + page - 1) / page * page;
    if (sigsetjmp(guard.jump, 1) != 0) return false;
    guard.armed = true;
    scan(context);
    guard.armed = false;
    return true;
}

}  // namespace mapped_detail
