#include "scantree/options.h"

#include <cstdio>
#include <string_view>

#include "scantree/exclude_rules.h"

namespace scantree {
namespace {

ParsedCommandLine usage_error(const std::string& message) {
  std::fprintf(stderr, "scantree: %s\nUsage: scantree [OPTION]... [DIR]\n", message.c_str());
  return {{}, ExitFailed};
}

}  // namespace

std::string help_text() {
  return "Usage: scantree [OPTION]... [DIR]\n"
         "Write DIR_FILS.LST in the current directory: a DOS DIR/S listing of the directory\n"
         "tree DIR (default: the current directory) for DRIFTDET to compare.\n"
         "\n"
         "  -o, --output=FILE        write the listing to FILE instead (- for standard\n"
         "                           output)\n"
         "  -x, --cross-filesystems  also enter directories on other file systems\n"
         "  -q, --quiet              show no progress and no summary\n"
         "      --digest             add the first 16 hex digits of each file's SHA-256\n"
         "      --exclude=PATTERN    leave out what matches PATTERN (repeatable)\n"
         "      --exclude-from=FILE  leave out what matches a pattern of FILE\n"
         "      --names-from=FILE    files keep the short names FILE (a listing or reference)\n"
         "                           gave them; default: the newest DD*.REF beside the\n"
         "                           listing\n"
         "      --fresh-names        give short names by the rules alone, from no previous\n"
         "                           snapshot\n"
         "  -h, --help               show this help and exit\n"
         "  -V, --version            show the version and exit\n"
         "\n"
         "Directories are written as C:\\ paths (C:\\ is /). Symbolic links are listed, not\n"
         "followed. The listing is replaced only when the scan is complete, and only if it\n"
         "is a regular file that may be written: a symbolic link, FIFO, device, directory\n"
         "or read-only file under its name is refused. Snapshot files beside the listing\n"
         "(DIR_FILS.LST, DD*.REF) are never listed.\n"
         "\n"
         "A file keeps the 8.3 name it had in the previous snapshot of the same place, so\n"
         "that comparisons follow files when siblings come and go; other files get names\n"
         "that no file of the previous snapshot had there.\n"
         "\n"
         "A PATTERN without '/' is matched against every name, one with '/' against the\n"
         "path from DIR; '*', '?' and [...] match within a name, '**' any number of names,\n"
         "a trailing '/' directories only. A directory that matches is not entered.\n"
         "\n"
         "Exit status: 0 complete listing written; 1 listing written, but something was left\n"
         "out (unreadable, vanished while scanned, or too deep for a listing); 2 no listing\n"
         "written.\n";
}

std::string version_text() {
  return std::string("scantree ") + SCANTREE_VERSION + "\n";
}

ParsedCommandLine parse_command_line(std::span<const char* const> args) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  bool have_directory = false;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
      if (have_directory) return usage_error("only one directory can be scanned");
      o.directory = arg;
      have_directory = true;
      continue;
    }
    if (arg == "--") {
      options_end = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(help_text().c_str(), stdout);
      return {{}, ExitListed};
    } else if (arg == "-V" || arg == "--version") {
      std::fputs(version_text().c_str(), stdout);
      return {{}, ExitListed};
    } else if (arg == "-q" || arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "-x" || arg == "--cross-filesystems") {
      o.cross_filesystems = true;
    } else if (arg == "-o" || arg == "--output") {
      if (i + 1 >= args.size())
        return usage_error("option '" + std::string(arg) + "' needs a file");
      o.output = args[++i];
    } else if (arg.starts_with("--output=")) {
      o.output = arg.substr(9);
    } else if (arg.starts_with("-o")) {
      o.output = arg.substr(2);
    } else if (arg == "--digest") {
      o.digest = true;
    } else if (arg == "--fresh-names") {
      o.fresh_names = true;
    } else if (arg == "--names-from") {
      if (i + 1 >= args.size()) return usage_error("option '--names-from' needs a file");
      o.names_from = args[++i];
      if (o.names_from.empty()) return usage_error("the previous snapshot's name is empty");
    } else if (arg.starts_with("--names-from=")) {
      o.names_from = arg.substr(13);
      if (o.names_from.empty()) return usage_error("the previous snapshot's name is empty");
    } else if (arg == "--exclude" || arg == "--exclude-from") {
      const bool file = arg == "--exclude-from";
      if (i + 1 >= args.size()) {
        return usage_error("option '" + std::string(arg) + "' needs a " +
                           (file ? "file" : "pattern"));
      }
      (file ? o.exclude_files : o.excludes).emplace_back(args[++i]);
    } else if (arg.starts_with("--exclude=")) {
      o.excludes.emplace_back(arg.substr(10));
    } else if (arg.starts_with("--exclude-from=")) {
      o.exclude_files.emplace_back(arg.substr(15));
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
    if (o.output.empty()) return usage_error("the output file name is empty");
    if (!o.excludes.empty() && !is_usable_pattern(o.excludes.back())) {
      return usage_error("the pattern '" + o.excludes.back() + "' names nothing");
    }
    if (!o.exclude_files.empty() && o.exclude_files.back().empty()) {
      return usage_error("the pattern file name is empty");
    }
  }
  if (o.fresh_names && !o.names_from.empty()) {
    return usage_error("--fresh-names and --names-from exclude each other");
  }
  return parsed;
}

}  // namespace scantree
