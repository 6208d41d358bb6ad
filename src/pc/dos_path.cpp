/*
 * Turns a DOS name into an absolute host path by building a list of components, first from the
 * current directory unless the name starts at the root, then from the name itself. Each DOS
 * component is looked up in the folder formed by those before it, so the order is left to right.
 * The disk is only read, and the result may name something that does not exist yet.
 */
#include "pc/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

namespace pc {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string join(const std::vector<std::string>& parts) {
  std::string path;
  for (const auto& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

// The directory's own spelling of a component: an exact match first, then the first entry
// that differs only in case; a name that matches nothing is used as given.
std::string host_spelling(const std::string& directory, const std::string& component) {
  struct stat info {};
  const std::string exact = (directory == "/" ? "" : directory) + "/" + component;
  // lstat does not follow links, so a link whose target is missing still counts as an exact match.
  if (::lstat(exact.c_str(), &info) == 0) return component;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) return component;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (same_ignoring_case(entry->d_name, component)) return entry->d_name;
  }
  return component;
}

void split_into(std::string_view path, std::vector<std::string>& parts, bool dos_separators) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(dos_separators ? "\\/" : "/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // At the root, ".." changes nothing.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(dos_separators ? host_spelling(join(parts), std::string(part))
                                        : std::string(part));
    }
    start = end + 1;
  }
}

}  // namespace

std::optional<std::string> resolve_dos_path(std::string_view name,
                                            const std::string& current_directory) {
  if (name.size() >= 2 && name[1] == ':') {
    if (name[0] != 'C' && name[0] != 'c') return std::nullopt;
    // The rest may still be relative: "C:X" starts from the current directory, "C:\X" from the
    // root.
    name.remove_prefix(2);
  }
  std::vector<std::string> parts;
  const bool absolute = !name.empty() && (name.front() == '\\' || name.front() == '/');
  // The current directory is a host path: a backslash in it belongs to a name, and its spelling is
  // kept.
  if (!absolute) split_into(current_directory, parts, false);
  split_into(name, parts, true);
  return join(parts);
}

}  // namespace pc
