// file_layer_posix.cpp - the file layer on POSIX systems, for the native
// build of the core, its tests and tools. It behaves as the Win32 layer does:
// open an existing file else create a new one, one writer at a time, write
// each piece with one unbuffered write at the end, read and rewrite aa.cfg
// whole.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "file_layer.h"

namespace kelora {
namespace {

// One write(2) per piece; it is repeated only for what an interrupted or
// partial write left over, so nothing is ever held back in a buffer. Returns
// how many bytes, from the first on, were written.
std::size_t WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

class PosixAppendFile final : public AppendFile {
 public:
  explicit PosixAppendFile(int fd) : fd_(fd) {}
  ~PosixAppendFile() override { Close(); }

  std::size_t Write(std::string_view bytes) override {
    return fd_ >= 0 ? WriteAll(fd_, bytes) : 0;
  }

  bool Flush() override { return fd_ >= 0 && ::fsync(fd_) == 0; }

  bool Close() override {
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

class PosixFileLayer final : public FileLayer {
 public:
  // O_APPEND puts every write at the file's end as it is then. An exclusive
  // lock keeps a second writer of ours out while this one keeps the record,
  // as the Win32 layer's sharing mode does; readers are not held back.
  // The name's bytes are the file's name, whatever their encoding.
  OpenResult OpenForAppend(const std::string& name,
                           NameEncoding /*encoding*/) override {
    OpenResult result;
    int fd = ::open(name.c_str(), O_WRONLY | O_APPEND);
    int error = 0;
    if (fd < 0) {
      error = errno;
      fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
    }
    if (fd < 0) {
      // As on Windows: for a file that is there, the opening's reason.
      if (errno != EEXIST) error = errno;
      result.error = std::strerror(error);
      return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      result.error = errno == EWOULDBLOCK
                         ? "another program is writing the file"
                         : std::strerror(errno);
      ::close(fd);
      return result;
    }
    result.file = std::make_unique<PosixAppendFile>(fd);
    return result;
  }

  std::string ReadPrefix(const std::string& name,
                         std::size_t max_bytes) override {
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return {};
    std::string bytes(max_bytes, '\0');
    ssize_t n;
    do {
      n = ::read(fd, bytes.data(), max_bytes);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
  }

  bool Rewrite(const std::string& name, std::string_view bytes) override {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) == bytes.size();
    return ::close(fd) == 0 && written;
  }

  LocalTime Now() override {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    LocalTime now;
    now.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    now.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    now.day = static_cast<std::uint16_t>(tm.tm_mday);
    now.hour = static_cast<std::uint16_t>(tm.tm_hour);
    now.minute = static_cast<std::uint16_t>(tm.tm_min);
    now.second = static_cast<std::uint16_t>(tm.tm_sec);
    return now;
  }
};

}  // namespace

FileLayer& SystemFileLayer() {
  static PosixFileLayer layer;
  return layer;
}

}  // namespace kelora
