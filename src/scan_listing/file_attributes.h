// A file's attributes as a listing line carries them with --attributes: MODE,OWNER,GROUP, MODE
// the ten characters that ls -l shows, OWNER and GROUP the names (the numbers where there is
// none, or where a name would not stay one blank-free field).
#pragma once

#include <sys/types.h>
#include <string>
#include <unordered_map>

namespace scan_listing {

// "-rw-r--r--" for a regular file of mode 0644; setuid, setgid and sticky as ls writes them.
std::string mode_text(mode_t mode);

// The names of owners and groups, each looked up once; one for each thread that reads
// directories.
class OwnerNames {
 public:
  const std::string& user(uid_t uid);
  const std::string& group(gid_t gid);

 private:
  std::unordered_map<uid_t, std::string> users_;
  std::unordered_map<gid_t, std::string> groups_;
};

// Appends MODE,OWNER,GROUP.
void append_attributes(std::string& out, mode_t mode, uid_t uid, gid_t gid, OwnerNames& names);

}  // namespace scan_listing
