#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace qorvel {

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

bool WriteFileAtomically(const fs::path& path, std::string_view content) {
  std::error_code ec;
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(dir, ec);
  std::string tmpl = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  bool ok = true;
  const char* p = content.data();
  std::size_t left = content.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Keep the permissions of the file being replaced; a new file gets 0644.
  struct stat st {};
  fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

namespace {
std::mutex gRunDirMutex;
fs::path gRunDirOverride;

fs::path ExecutableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

bool IsWritableDirectory(const fs::path& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }
}  // namespace

fs::path ChooseRunDirectory(const fs::path& exeDir, const char* xdgDataHome, const char* home) {
  if (!exeDir.empty() && IsWritableDirectory(exeDir)) return exeDir;
  fs::path base;
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
    base = xdgDataHome;
  } else if (home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  fs::path dir = base / "qorvel-naming";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

fs::path RunDirectory() {
  std::lock_guard lock(gRunDirMutex);
  if (gRunDirOverride.empty()) {
    gRunDirOverride =
        ChooseRunDirectory(ExecutableDirectory(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  }
  return gRunDirOverride;
}

void SetRunDirectory(const fs::path& dir) {
  std::lock_guard lock(gRunDirMutex);
  gRunDirOverride = dir;
}

}  // namespace qorvel
