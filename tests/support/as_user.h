// Runs a check as another user, in a child process: how a test run by root
// meets a file that its user cannot read.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qorvel::testing {

// The "nobody" account of Debian.
inline constexpr uid_t kNobody = 65534;

// True when `check` returned true in a child process running as `uid`.
inline bool HoldsAsUser(uid_t uid, const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(::setgid(uid) == 0 && ::setuid(uid) == 0 && check() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `check` directly, or as `uid` when this process is root (who reads
// every file).
inline bool HoldsAsNonRoot(const std::function<bool()>& check) {
  return ::geteuid() == 0 ? HoldsAsUser(kNobody, check) : check();
}

}  // namespace qorvel::testing
