/*
 * Starts a program with posix_spawnp, its stdin and stdout on /dev/null and its stderr into an
 * anonymous memory file, then opens a pidfd for it. WaitForExit waits on that pidfd with a bound,
 * reaps the child with waitpid and keeps the status, so later calls return it again. The
 * destructor kills and reaps the child only when no status was kept. Errors rereads the memory
 * file from offset 0 on each call, while the child runs too.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"
#include "support/pid_fd.h"

extern char** environ;

namespace kqvx::test {
namespace {

[[noreturn]] void ThrowError(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

platform::UniqueFd MemoryFile(const char* name) {
  // MFD_CLOEXEC closes this descriptor in the child at exec; the dup2 onto stderr makes a new
  // descriptor without that flag, so only stderr reaches the program.
  platform::UniqueFd fd(memfd_create(name, MFD_CLOEXEC));
  if (!fd.Valid()) {
    ThrowError(errno, "memfd_create");
  }
  return fd;
}

std::string ReadAll(const platform::UniqueFd& fd) {
  std::string text;
  char buffer[4096];
  for (off_t offset = 0;;) {
    // pread leaves the file offset alone: the child's stderr shares it, so moving it would make
    // the child's next writes land inside text already read.
    const ssize_t n =
        platform::RetryOnEintr([&] { return pread(fd.Get(), buffer, sizeof buffer, offset); });
    // Zero at the end of the data and -1 on an error both stop the loop, returning what was read
    // so far.
    if (n <= 0) {
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
}

std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // The name is the text before the first '='. Every name in `changes` is dropped here, and only
    // those with a value come back below: {HOME: "/tmp/h", DISPLAY: none} drops both and appends
    // HOME=/tmp/h.
    if (!changes.contains(variable.substr(0, variable.find('=')))) {
      environment.push_back(variable);
    }
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      environment.push_back(name + "=" + *value);
    }
  }
  return environment;
}

// The pointer array that exec wants; the strings stay owned by `texts`.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const EnvironmentChanges& changes)
    : errors_(MemoryFile("stderr")) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors_.Get(), STDERR_FILENO);
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = ChangedEnvironment(changes);
  // The pointer arrays are temporaries that live to the end of this statement, so through the
  // spawn; they point into the copied strings.
  const int error =
      posix_spawnp(&pid_, argumentTexts.front().c_str(), &actions, nullptr,
                   PointersTo(argumentTexts).data(), PointersTo(environmentTexts).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    ThrowError(error, "cannot start " + arguments.front());
  }
  pidFd_.Reset(PidFd(pid_));
  if (!pidFd_.Valid()) {
    // errno is saved before kill and waitpid can overwrite it. The child is reaped here because a
    // throwing constructor runs no destructor.
    const int openError = errno;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    ThrowError(openError, "pidfd_open");
  }
}

ChildProcess::~ChildProcess() {
  // Once reaped, the pid may belong to another process, so it is killed only while no status is
  // kept.
  if (!status_) {
    kill(pid_, SIGKILL);
    platform::RetryOnEintr([this] { return waitpid(pid_, nullptr, 0); });
  }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds bound) {
  if (!status_) {
    int error = 0;
    if (!platform::WaitForFd(pidFd_.Get(), POLLIN, static_cast<int>(bound.count()), error)) {
      return std::nullopt;
    }
    int status = 0;
    // status_ is set only when this pid was reaped; otherwise it stays empty and a later call
    // waits again.
    if (platform::RetryOnEintr([&] { return waitpid(pid_, &status, 0); }) == pid_) {
      status_ = status;
    }
  }
  return status_;
}

std::string ChildProcess::Errors() const { return ReadAll(errors_); }

}  // namespace kqvx::test
