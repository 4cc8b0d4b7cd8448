// Whole-file reading and atomic replacement, the lock that serialises a
// read-modify-write across processes, and the run directory.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qorvel {

// The largest file the whole-file reader takes (the name-pool file, at most
// 64 MiB, is the largest the program reads).
inline constexpr std::size_t kWholeFileLimit = std::size_t{128} << 20;

// Why a file could not be read or written.
enum class FileProblemKind {
  None,
  Missing,     // no such file (or a missing folder on the way)
  Folder,      // a folder stands where a file is expected
  NotRegular,  // a FIFO, device or socket
  TooLarge,    // over the size limit of the read
  Unreadable,  // the system refused the read (permissions, I/O error)
  Unwritable,  // the system refused the write (permissions, full disk)
  Locked,      // the lock beside the file could not be taken
};

struct FileProblem {
  FileProblemKind kind = FileProblemKind::None;
  int sysError = 0;       // errno when the system gave one
  std::size_t limit = 0;  // the size limit, for TooLarge

  // "<path> is a folder", "cannot write <path>: No space left on device", ...
  std::string Describe(const std::filesystem::path& path) const;
};

struct FileRead {
  std::optional<std::string> content;
  FileProblem problem;
  explicit operator bool() const { return content.has_value(); }
};

// Reads a whole regular file of at most `maxBytes` bytes. Never throws and
// never blocks on a FIFO or a device: anything but a regular file (after
// following symlinks) is refused with its reason.
FileRead ReadFileChecked(const std::filesystem::path& path, std::size_t maxBytes = kWholeFileLimit);

// The content alone, or nothing when the file cannot be read.
inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                                std::size_t maxBytes = kWholeFileLimit) {
  return ReadFileChecked(path, maxBytes).content;
}

// Replaces a file atomically: the content goes to a temporary file
// ".<name>.tmp-XXXXXX" in the same folder, is flushed to disk and renamed
// over the target, so a reader or a crash sees either the old content or the
// new content, never a part. Creates missing parent folders. A symbolic
// link is written through (its target replaced, the link kept; a link that
// leads nowhere is refused). Refuses to replace a folder, FIFO or device.
// Returns false (and leaves the old file as
// it was) when anything fails; `problem` then says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         FileProblem* problem = nullptr);

// How old a temporary file of a write must be before a later write of the
// same file takes it for the leftover of a killed writer.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Removes the temporaries ".<name>.tmp-XXXXXX" of `path` older than `age`.
void RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds age = kStaleTemporaryAge);

// An exclusive advisory lock (flock) on the file ".<name>.lock" beside
// `path`, held until destruction. It serialises the writers of `path` across
// processes and across threads. The lock file is left in place.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  int SysError() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Read-modify-write of a file under its FileLock: removes stale temporaries,
// reads the file (a missing file reads as ""), hands the content to `change`
// and writes what it returns atomically (nothing returned: no write). Fails,
// leaving the file untouched, when the lock cannot be taken, the file exists
// but cannot be read (a folder, a FIFO, no permission, over `maxBytes`), or
// the write fails.
[[nodiscard]] bool UpdateFileLocked(
    const std::filesystem::path& path, std::size_t maxBytes,
    const std::function<std::optional<std::string>(const std::string&)>& change,
    FileProblem* problem = nullptr);

// The run directory: the folder of the running executable when it can be
// written and is not a folder programs are installed to (see
// IsInstalledProgramFolder), else a private per-user folder (mode 0700 when created, owned by
// this user, not a link): $XDG_DATA_HOME/qorvel-naming (default
// ~/.local/share/qorvel-naming, from $HOME or else the account's home),
// else $XDG_RUNTIME_DIR/qorvel-naming. Never a shared, predictable path: as
// a last resort a fresh private folder of a random name in the temporary
// folder. SetRunDirectory replaces it (tests, tools); an empty path returns
// to the default.
std::filesystem::path RunDirectory();
void SetRunDirectory(const std::filesystem::path& dir);

// A folder that installed programs share (/usr/bin, /usr/local/bin,
// /opt/..., ~/.local/bin: a system folder, or any folder named bin, sbin or
// libexec). One family's settings never belong there, even where this user
// (root) may write; a build tree or an unpacked folder is not one.
bool IsInstalledProgramFolder(const std::filesystem::path& dir);

// The rule behind RunDirectory, for tests: `exeDir` when writable and not
// an installed programs' folder, else the first usable private folder from
// the given environment values.
std::filesystem::path ChooseRunDirectory(const std::filesystem::path& exeDir, const char* xdgDataHome,
                                         const char* home, const char* xdgRuntimeDir = nullptr,
                                         const char* accountHome = nullptr);

}  // namespace qorvel
