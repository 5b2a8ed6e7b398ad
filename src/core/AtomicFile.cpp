/*
 * Picks the permission bits, fills and syncs a temporary file, then renames it over the target.
 * The order matters: the data has to reach the disk before the rename, or a crash could leave the
 * target's name on incomplete contents. A failure between creating the temporary file and renaming
 * it unlinks that file and returns false.
 */
#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tf {

namespace {

std::string Reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Writes every byte, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of 0 bytes sets no errno, so one is supplied for Reason to print; going on instead
    // could loop forever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t NewFileMode() {
  // umask returns the old mask only while setting a new one, so it is put back at once. A mask of
  // 022 gives 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Makes the rename itself durable; a folder that cannot be opened or synced (some file
// systems refuse) does not undo a rename that has already happened.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
  const std::filesystem::path folder = path.parent_path();
  mode_t mode = NewFileMode();
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      error = "cannot write the file: it is not a regular file";
      return false;
    }
    mode = existing.st_mode & 07777;
  }

  const std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = Reason("cannot make a temporary file beside it");
    return false;
  }
  const auto fail = [&](const char* what) {
    // The reason is built before close and unlink, which may overwrite errno.
    error = Reason(what);
    ::close(fd);
    ::unlink(temp.data());
    return false;
  };
  if (!WriteAll(fd, bytes)) return fail("cannot write the file");
  // mkstemp creates the file for its owner alone, so the chosen mode has to be set explicitly.
  if (::fchmod(fd, mode) != 0) return fail("cannot set the file's permissions");
  if (::fsync(fd) != 0) return fail("cannot flush the file to disk");
  // Not routed through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    error = Reason("cannot write the file");
    ::unlink(temp.data());
    return false;
  }
  if (::rename(temp.data(), path.c_str()) != 0) {
    error = Reason("cannot replace the file");
    ::unlink(temp.data());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace tf
