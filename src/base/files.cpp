/*
 * Reads and writes whole files with checks, reporting why an operation failed, and picks the
 * per-user run folder. ReadFileChecked refuses folders, devices and files past a size limit;
 * WriteFileAtomically writes a hidden temporary beside the target and renames it over the target,
 * so readers see either the old or the new content. UpdateFileLocked chains the two under an
 * exclusive flock on a sibling lock file, first sweeping old temporaries. RunDirectory chooses the
 * run folder once under a mutex and caches it; SetRunDirectory replaces the cached value.
 */
#include "base/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace qorvel {

namespace fs = std::filesystem;

// The system error text is appended only when sysError is nonzero, and limit appears only in the
// TooLarge message.
std::string FileProblem::Describe(const fs::path& path) const {
  const std::string p = path.string();
  const std::string reason = sysError != 0 ? std::string(": ") + std::strerror(sysError) : std::string();
  switch (kind) {
    case FileProblemKind::None:
      return {};
    case FileProblemKind::Missing:
      return p + " does not exist";
    case FileProblemKind::Folder:
      return p + " is a folder, not a file";
    case FileProblemKind::NotRegular:
      return p + " is not a regular file";
    case FileProblemKind::TooLarge:
      return p + " is larger than " + std::to_string(limit) + " bytes";
    case FileProblemKind::Unreadable:
      return "cannot read " + p + reason;
    case FileProblemKind::Unwritable:
      return "cannot write " + p + reason;
    case FileProblemKind::Locked:
      return "cannot lock " + p + " for writing" + reason;
  }
  return {};
}

namespace {

// Closes a descriptor at the end of a scope.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

void Report(FileProblem* problem, FileProblemKind kind, int sysError, std::size_t limit = 0) {
  if (problem) *problem = FileProblem{kind, sysError, limit};
}

}  // namespace

FileRead ReadFileChecked(const fs::path& path, std::size_t maxBytes) {
  auto fail = [maxBytes](FileProblemKind kind, int sysError) {
    FileRead failed;
    failed.problem = FileProblem{kind, sysError, maxBytes};
    return failed;
  };
  // Non-blocking, so that opening a FIFO without a writer returns at once;
  // only a regular file is read after that.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    // ENOTDIR (a path part that is a file) counts as missing like ENOENT; every other open error
    // is Unreadable.
    return fail(e == ENOENT || e == ENOTDIR ? FileProblemKind::Missing : FileProblemKind::Unreadable, e);
  }
  FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(FileProblemKind::Unreadable, errno);
  if (S_ISDIR(st.st_mode)) return fail(FileProblemKind::Folder, 0);
  if (!S_ISREG(st.st_mode)) return fail(FileProblemKind::NotRegular, 0);
  // Checked before any read, so a 70000-byte file with maxBytes 65536 fails without reading a
  // byte.
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    return fail(FileProblemKind::TooLarge, 0);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Blocking reads are restored now that the descriptor is known to be a regular file.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  try {
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(FileProblemKind::Unreadable, errno);
      if (n == 0) break;
      // A file that grows while it is read (or reports no size) still stops
      // at the limit.
      if (content.size() + static_cast<std::size_t>(n) > maxBytes) return fail(FileProblemKind::TooLarge, 0);
      content.append(buffer, static_cast<std::size_t>(n));
    }
    FileRead result;
    result.content = std::move(content);
    return result;
  } catch (const std::exception&) {
    // A failed allocation of the content is reported as Unreadable with ENOMEM instead of letting
    // the exception escape.
    return fail(FileProblemKind::Unreadable, ENOMEM);
  }
}

// The temporary lives in the same folder as the target, so the final rename stays within one file
// system and replaces the target in one step.
bool WriteFileAtomically(const fs::path& linkOrPath, std::string_view content, FileProblem* problem) {
  // A symbolic link is written through: its target is replaced and the link
  // stays. A link that leads nowhere is refused.
  fs::path path = linkOrPath;
  struct stat target {};
  if (::lstat(linkOrPath.c_str(), &target) == 0 && S_ISLNK(target.st_mode)) {
    std::error_code ec;
    // canonical resolves the whole link chain; a link that leads nowhere fails here and is
    // reported as Unwritable.
    path = fs::canonical(linkOrPath, ec);
    if (ec) {
      Report(problem, FileProblemKind::Unwritable, ec.value());
      return false;
    }
  }
  // Only a regular file is ever replaced; a folder, FIFO or device standing
  // there is left alone.
  if (::lstat(path.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode)) {
      Report(problem, FileProblemKind::Folder, 0);
      return false;
    }
    if (!S_ISREG(target.st_mode)) {
      Report(problem, FileProblemKind::NotRegular, 0);
      return false;
    }
  }
  std::error_code ec;
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(dir, ec);
  // For "Skin/config.ini" the template is "Skin/.config.ini.tmp-XXXXXX", the pattern
  // RemoveStaleTemporaries later looks for.
  std::string tmpl = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    Report(problem, FileProblemKind::Unwritable, errno);
    return false;
  }
  int error = 0;
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Keep the permissions of the file being replaced; a new file gets 0644.
  struct stat st {};
  // path still names the old file here, because the rename has not happened yet, so its mode
  // carries over to the new content.
  fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  // Syncing before the rename keeps the name from pointing at content that is not yet on disk.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(tmpl.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tmpl.c_str());
    Report(problem, FileProblemKind::Unwritable, error);
    return false;
  }
  // Make the rename itself durable.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Deletes temporaries left beside path by interrupted writes whose last write is older than age.
void RemoveStaleTemporaries(const fs::path& path, std::chrono::seconds age) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = "." + path.filename().string() + ".tmp-";
  constexpr std::size_t kSuffixLength = 6;  // the XXXXXX of the template
  const auto cutoff = fs::file_time_type::clock::now() - age;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The name must be the prefix plus exactly six characters: for "a.ini" that is ".a.ini.tmp-"
    // and 17 bytes in all.
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
    const auto written = fs::last_write_time(it->path(), fileEc);
    if (!fileEc && written < cutoff) fs::remove(it->path(), fileEc);
  }
}

// Takes an exclusive flock on a hidden sibling such as ".a.ini.lock", blocking until other holders
// release it; the error is kept when the lock cannot be had.
FileLock::FileLock(const fs::path& path) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path lockPath = dir / ("." + path.filename().string() + ".lock");
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock also works on a read-only descriptor, so a lock file that exists but cannot be opened
  // for writing still serves.
  if (fd_ < 0) fd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = errno;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

// Concurrent calls on the same path run one after another, so neither writes back content computed
// from a stale read.
bool UpdateFileLocked(const fs::path& path, std::size_t maxBytes,
                      const std::function<std::optional<std::string>(const std::string&)>& change,
                      FileProblem* problem) {
  FileLock lock(path);
  if (!lock.Held()) {
    Report(problem, FileProblemKind::Locked, lock.SysError());
    return false;
  }
  RemoveStaleTemporaries(path);
  FileRead current = ReadFileChecked(path, maxBytes);
  // A missing file reaches change as the empty text; any other read problem stops before change
  // runs.
  if (!current && current.problem.kind != FileProblemKind::Missing) {
    if (problem) *problem = current.problem;
    return false;
  }
  const std::optional<std::string> next = change(current.content.value_or(std::string()));
  // change returning nothing means no write is needed, which counts as success.
  if (!next) return true;
  return WriteFileAtomically(path, *next, problem);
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

// The home folder of this user's account, whatever $HOME says.
std::string AccountHome() {
  // Looked up in the password database by effective user id; any failure gives the empty text,
  // which Usable rejects.
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return {};
  return found->pw_dir;
}
}  // namespace

namespace {

// `dir` as a private folder of this user: created with mode 0700 (its
// parents as usual), or already there as a real folder (not a link) owned
// by this user and writable.
bool MakePrivateFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir.parent_path(), ec);
  // An existing path is accepted only after lstat, which does not follow links, shows a real
  // folder owned by this user, so a link standing there fails.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         IsWritableDirectory(dir);
}

bool Usable(const char* value) { return value != nullptr && *value != '\0' && fs::path(value).is_absolute(); }

}  // namespace

// True for a folder named bin, sbin or libexec anywhere, or one under a top-level system folder:
// "/home/u/bin" and "/usr/local/share/x" count, "/home/u/app" does not.
bool IsInstalledProgramFolder(const fs::path& dir) {
  const fs::path normal = dir.lexically_normal();
  fs::path name = normal.filename();
  if (name.empty()) name = normal.parent_path().filename();  // a trailing separator
  if (name == "bin" || name == "sbin" || name == "libexec") return true;
  if (!normal.is_absolute()) return false;
  auto part = normal.begin();
  if (part == normal.end() || ++part == normal.end()) return false;  // the root itself
  for (const char* system : {"usr", "bin", "sbin", "lib", "lib64", "opt", "snap", "etc"}) {
    if (*part == system) return true;
  }
  return false;
}

// The program's own folder wins when writable and not a system install; otherwise the XDG data
// home, $HOME, the account's home and the XDG runtime folder are tried in that order.
fs::path ChooseRunDirectory(const fs::path& exeDir, const char* xdgDataHome, const char* home,
                            const char* xdgRuntimeDir, const char* accountHome) {
  if (!exeDir.empty() && !IsInstalledProgramFolder(exeDir) && IsWritableDirectory(exeDir)) return exeDir;
  std::vector<fs::path> candidates;
  if (Usable(xdgDataHome)) candidates.push_back(fs::path(xdgDataHome) / "qorvel-naming");
  if (Usable(home)) candidates.push_back(fs::path(home) / ".local" / "share" / "qorvel-naming");
  if (Usable(accountHome)) candidates.push_back(fs::path(accountHome) / ".local" / "share" / "qorvel-naming");
  if (Usable(xdgRuntimeDir)) candidates.push_back(fs::path(xdgRuntimeDir) / "qorvel-naming");
  for (const fs::path& dir : candidates) {
    if (MakePrivateFolder(dir)) return dir;
  }
  // Nowhere of this user's own: a fresh folder nobody else can name or
  // enter (settings then last for this run only).
  std::error_code ec;
  // mkdtemp creates the folder with mode 0700 under a unique name; when that fails too the empty
  // path is returned.
  std::string tmpl = (fs::temp_directory_path(ec) / "qorvel-naming-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) != nullptr) return tmpl;
  return {};
}

// Chooses once and caches the result; an empty choice leaves the cache empty, so the next call
// tries again.
fs::path RunDirectory() {
  std::lock_guard lock(gRunDirMutex);
  if (gRunDirOverride.empty()) {
    gRunDirOverride =
        ChooseRunDirectory(ExecutableDirectory(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                           std::getenv("XDG_RUNTIME_DIR"), AccountHome().c_str());
  }
  return gRunDirOverride;
}

// Replaces the cached folder; an empty dir makes the next RunDirectory call choose afresh.
void SetRunDirectory(const fs::path& dir) {
  std::lock_guard lock(gRunDirMutex);
  gRunDirOverride = dir;
}

}  // namespace qorvel
