// Whole-file reading and atomic replacement, and the run directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qorvel {

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces a file atomically: the content goes to a temporary file in the same
// folder, is flushed to disk and renamed over the target, so a reader or a
// crash sees either the old content or the new content, never a part.
// Creates missing parent folders. Returns false (and leaves the old file as
// it was) when anything fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// The run directory: the folder of the running executable when it can be
// written, else the per-user folder $XDG_DATA_HOME/qorvel-naming (default
// ~/.local/share/qorvel-naming), which is created. SetRunDirectory replaces
// it (tests, tools); an empty path returns to the default.
std::filesystem::path RunDirectory();
void SetRunDirectory(const std::filesystem::path& dir);

// The rule behind RunDirectory, for tests: `exeDir` when writable, else the
// per-user folder from the given environment values.
std::filesystem::path ChooseRunDirectory(const std::filesystem::path& exeDir, const char* xdgDataHome,
                                         const char* home);

}  // namespace qorvel
