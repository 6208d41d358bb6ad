// Makes a directory tree for timing scantree: 100 directories of 10 sub-directories each, the
// files spread evenly over the sub-directories; half of the names are DOS 8.3 names, half long
// names, with sizes from 0 to a few megabytes (sparse, so the tree costs no disk space).
// With MAX_BYTES the files hold real content instead (for timing digests), of sizes from 0 to
// MAX_BYTES, different in every file. With --one-directory every file is made in DIR itself,
// as mail spools, caches and build trees hold them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const bool one_directory = argc > 1 && std::strcmp(argv[1], "--one-directory") == 0;
  if (one_directory) {
    --argc;
    ++argv;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s [--one-directory] DIR FILES [MAX_BYTES]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const long files = std::atol(argv[2]);
  const long max_bytes = argc == 4 ? std::atol(argv[3]) : 0;
  std::vector<unsigned char> content(static_cast<std::size_t>(max_bytes));
  std::uint64_t random = 0x9E3779B97F4A7C15u;
  const int Top = one_directory ? 1 : 100;
  const int Sub = one_directory ? 1 : 10;
  if (::mkdir(root.c_str(), 0755) != 0) {
    std::perror(root.c_str());
    return 1;
  }
  long made = 0;
  for (int t = 0; t < Top; ++t) {
    const std::string top = one_directory ? root : root + "/Project " + std::to_string(t);
    if (!one_directory) ::mkdir(top.c_str(), 0755);
    for (int s = 0; s < Sub; ++s) {
      const std::string sub = one_directory ? root : top + "/SUB" + std::to_string(s);
      if (!one_directory) ::mkdir(sub.c_str(), 0755);
      const int dfd = ::open(sub.c_str(), O_RDONLY | O_DIRECTORY);
      const long here = files / (Top * Sub) + ((t * Sub + s) < files % (Top * Sub) ? 1 : 0);
      for (long f = 0; f < here; ++f, ++made) {
        const std::string name = (f % 2 == 0)
                                     ? "F" + std::to_string(1000000 + f) + ".DAT"
                                     : "Quarterly report " + std::to_string(f) + " (final).docx";
        const int fd = ::openat(dfd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
          std::perror(name.c_str());
          return 1;
        }
        if (max_bytes == 0) {
          if (::ftruncate(fd, (made * 7919) % 5'000'000) != 0) std::perror("ftruncate");
        } else {
          const auto length = static_cast<std::size_t>((made * 7919) % (max_bytes + 1));
          for (std::size_t i = 0; i < length; i += 8) {
            random ^= random << 13;
            random ^= random >> 7;
            random ^= random << 17;
            std::memcpy(content.data() + i, &random, std::min<std::size_t>(8, length - i));
          }
          if (::write(fd, content.data(), length) != static_cast<ssize_t>(length)) {
            std::perror(name.c_str());
            return 1;
          }
        }
        ::close(fd);
      }
      ::close(dfd);
    }
  }
  std::printf("%ld files in %d directories under %s\n", made,
              one_directory ? 1 : Top * Sub + Top + 1, root.c_str());
  return 0;
}
