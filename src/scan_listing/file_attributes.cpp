/*
 * Builds the MODE,OWNER,GROUP text of a listing line. The mode comes straight from its bits, while
 * the owner and group names go through OwnerNames, which asks the system databases on the first
 * sight of an id and answers from its maps afterwards. An id without a usable name is kept as its
 * number, so it is not asked for again either. The maps are changed without a lock, so threads
 * must not share one OwnerNames.
 */
#include "scan_listing/file_attributes.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <cerrno>
#include <vector>

namespace scan_listing {
namespace {

char type_char(mode_t mode) {
  if (S_ISDIR(mode)) return 'd';
  if (S_ISLNK(mode)) return 'l';
  if (S_ISFIFO(mode)) return 'p';
  if (S_ISSOCK(mode)) return 's';
  if (S_ISCHR(mode)) return 'c';
  if (S_ISBLK(mode)) return 'b';
  return '-';
}

// A name that stays one field: printable ASCII, no blank and no comma.
bool usable(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  for (const char* c = name; *c != '\0'; ++c) {
    // Bytes above 0x7F fail whether char is signed (negative, so below the blank) or unsigned
    // (above '~').
    if (*c <= ' ' || *c > '~' || *c == ',') return false;
  }
  return true;
}

// getpwuid_r or getgrgid_r with a buffer that grows as they ask.
template <typename Entry, typename LookUp, typename NameOf>
std::string looked_up(unsigned id, LookUp&& look_up, NameOf&& name_of) {
  std::vector<char> buffer(1024);
  for (;;) {
    Entry entry{};
    Entry* found = nullptr;
    const int error = look_up(&entry, buffer.data(), buffer.size(), &found);
    // Doubles from 1024 up to 1 MiB; if even that is too small, the number is used.
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // A lookup without error may still find no entry. The name may point into `buffer`, so it is
    // copied out before returning.
    if (error == 0 && found != nullptr && usable(name_of(*found))) return name_of(*found);
    return std::to_string(id);
  }
}

}  // namespace

std::string mode_text(mode_t mode) {
  std::string text(10, '-');
  text[0] = type_char(mode);
  static constexpr char Rwx[] = "rwx";
  // Bit 0 is the owner's read bit; bit 5 tests 0010, the group's x, and sets text[6].
  for (int bit = 0; bit < 9; ++bit) {
    if (mode & (0400 >> bit)) text[1 + bit] = Rwx[bit % 3];
  }
  const auto special = [&text, mode](std::size_t at, mode_t flag, char with_x, char without_x) {
    if (mode & flag) text[at] = text[at] == 'x' ? with_x : without_x;
  };
  // Must follow the loop, since the letter depends on the x already placed: 04755 gives
  // "-rwsr-xr-x", 04644 gives "-rwSr--r--".
  special(3, S_ISUID, 's', 'S');
  special(6, S_ISGID, 's', 'S');
  special(9, S_ISVTX, 't', 'T');
  return text;
}

const std::string& OwnerNames::user(uid_t uid) {
  auto it = users_.find(uid);
  if (it != users_.end()) return it->second;
  std::string name = looked_up<passwd>(
      uid,
      [uid](passwd* entry, char* buffer, std::size_t size, passwd** found) {
        return ::getpwuid_r(uid, entry, buffer, size, found);
      },
      [](const passwd& p) { return p.pw_name; });
  // References into an unordered_map survive later insertions, so earlier results stay valid.
  return users_.emplace(uid, std::move(name)).first->second;
}

const std::string& OwnerNames::group(gid_t gid) {
  auto it = groups_.find(gid);
  if (it != groups_.end()) return it->second;
  std::string name = looked_up<struct group>(
      gid,
      [gid](struct group* entry, char* buffer, std::size_t size, struct group** found) {
        return ::getgrgid_r(gid, entry, buffer, size, found);
      },
      [](const struct group& g) { return g.gr_name; });
  return groups_.emplace(gid, std::move(name)).first->second;
}

void append_attributes(std::string& out, mode_t mode, uid_t uid, gid_t gid, OwnerNames& names) {
  out.append(mode_text(mode));
  out.push_back(',');
  out.append(names.user(uid));
  out.push_back(',');
  out.append(names.group(gid));
}

}  // namespace scan_listing
