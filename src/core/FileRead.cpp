/*
 * Opens the path once, checks type and size through that descriptor, then reads up to the measured
 * size into a local buffer. Since fstat looks at the open file, replacing the path afterwards does
 * not change what is read. The caller's string is assigned only on success.
 */
#include "core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tf {

bool ReadRegularFile(const std::filesystem::path& path, std::string& out, std::string& error,
                     size_t maxBytes) {
  // Non-blocking, so a FIFO put in the file's place cannot stall the open; a regular file
  // ignores the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT || errno == ENOTDIR
                ? "file not found"
                : std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  const auto fail = [&](std::string why) {
    error = std::move(why);
    ::close(fd);
    return false;
  };
  if (::fstat(fd, &st) != 0)
    return fail(std::string("cannot read the file: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    return fail(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file");
  const auto size = static_cast<unsigned long long>(st.st_size);
  // Tested before the buffer is sized, so an oversized file costs no allocation.
  if (size > maxBytes) {
    return fail("the file is larger than " + std::to_string(maxBytes >> 20) + " MiB");
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("cannot read the file: ") + std::strerror(errno));
    }
    if (n == 0) break;  // shrank while being read
    done += static_cast<size_t>(n);
  }
  // Drops the zero bytes that resize left if the file shrank: 100 expected and 60 read keeps 60.
  // Bytes appended after fstat are not read.
  bytes.resize(done);
  ::close(fd);
  out = std::move(bytes);
  return true;
}

}  // namespace tf
