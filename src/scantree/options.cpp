/*
 * Turns the command line into an Options value, or into an exit status when there is nothing to
 * scan. parse_command_line runs getopt_long over the words, checks each value as it arrives, and
 * after the loop checks what depends on several words together. Help and version go to standard
 * output and errors with the usage line to standard error; in these cases the options returned are
 * default ones, so the caller must look at the status before using them.
 */
#include "scantree/options.h"

#include <getopt.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "pc/option_words.h"
#include "scan_rules/exclude_rules.h"

namespace scantree {
namespace {

constexpr const char* Usage = "Usage: scantree [OPTION]... [DIR]\n";

// Options read before the mistake are dropped: the result holds default options and the failing
// status.
ParsedCommandLine usage_error(const std::string& message) {
  std::fprintf(stderr, "scantree: %s\n%s", message.c_str(), Usage);
  return {{}, ExitFailed};
}

// Long options without a letter of their own.
enum LongOnly : int {
  // Starts above the range of a char, so that these values cannot collide with an option letter in
  // the switch.
  Digest = 256,
  Attributes,
  Exclude,
  ExcludeFrom,
  NamesFrom,
  FreshNames,
};

// What an option's value is, for the message when it is missing.
std::string value_name(int option) {
  // Gets the option's value from optopt, a letter or a LongOnly number. An option whose value is
  // not a file, if one is added, needs a case here, or its message will ask for a file.
  switch (option) {
    case Exclude:
      return "a pattern";
    default:
      return "a file";
  }
}

}  // namespace

// Nothing ties this text to the parser: a new option needs its lines here as well as an entry in
// Names and a case in the switch, and a letter, if it has one, in the short option string.
std::string help_text() {
  return std::string(Usage) +
         "Write DIR_FILS.LST in the current directory: a DOS DIR/S listing of the directory\n"
         "tree DIR (default: the current directory) for DRIFTDET to compare.\n"
         "\n"
         "  -o, --output=FILE        write the listing to FILE instead (- for standard\n"
         "                           output)\n"
         "  -x, --cross-filesystems  also enter directories on other file systems\n"
         "  -q, --quiet              show no progress and no summary\n"
         "      --digest             add the first 16 hex digits of each file's SHA-256\n"
         "      --attributes         add each file's MODE,OWNER,GROUP (as ls -l shows them)\n"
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
         "Short options may be bundled (-qo FILE); a value may also be the next word\n"
         "(--output FILE); -- ends the options.\n"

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
  // The null flag in each entry makes getopt_long return the last field, which the switch then
  // handles. The empty entry ends the table and must stay last. getopt_long also accepts a unique
  // beginning of a long name, such as --dig for --digest, so a new name can make a shortened form
  // ambiguous.
  static constexpr option Names[] = {
      {"output", required_argument, nullptr, 'o'},
      {"cross-filesystems", no_argument, nullptr, 'x'},
      {"quiet", no_argument, nullptr, 'q'},
      {"digest", no_argument, nullptr, Digest},
      {"attributes", no_argument, nullptr, Attributes},
      {"exclude", required_argument, nullptr, Exclude},
      {"exclude-from", required_argument, nullptr, ExcludeFrom},
      {"names-from", required_argument, nullptr, NamesFrom},
      {"fresh-names", no_argument, nullptr, FreshNames},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {},
  };
  pc::OptionWords argv("scantree", args);
  const int argc = argv.argc();
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  // The colon that opens the option string keeps getopt_long from printing its own messages and
  // makes it return ':' for a missing value, apart from '?' for the other mistakes. Each return
  // handles one option, so a bundle such as -qx takes two rounds.
  for (int letter; (letter = getopt_long(argc, argv.argv(), ":o:xqhV", Names, nullptr)) != -1;) {
    // The option as it was written, for messages: a long one without its value.
    const std::string_view word = argv[optind - 1];
    // For --digest=yes this gives --digest; without a '=' the whole word is kept, since find gives
    // npos. Only the two error branches at the end of the switch use it.
    const std::string named = word.starts_with("--") ? std::string(word.substr(0, word.find('=')))
                                                     : std::string{'-', static_cast<char>(optopt)};
    switch (letter) {
      // Returns at once, so words after it are not examined: "-h --bogus" shows the help, while
      // "--bogus -h" is an error.
      case 'h':
        std::fputs(help_text().c_str(), stdout);
        return {{}, ExitListed};
      case 'V':
        std::fputs(version_text().c_str(), stdout);
        return {{}, ExitListed};
      case 'q':
        o.quiet = true;
        break;
      case 'x':
        o.cross_filesystems = true;
        break;
      // A repeated -o replaces the earlier name, whereas the exclude options below add to their
      // lists.
      case 'o':
        o.output = optarg;
        if (o.output.empty()) return usage_error("the output file name is empty");
        break;
      case Digest:
        o.digest = true;
        break;
      case Attributes:
        o.attributes = true;
        break;
      case Exclude:
        // Checked here, so that a pattern that cannot match is reported before any scanning
        // begins.
        if (!scan_rules::is_usable_pattern(optarg)) {
          return usage_error("the pattern '" + std::string(optarg) + "' names nothing");
        }
        o.excludes.emplace_back(optarg);
        break;
      case ExcludeFrom:
        if (*optarg == '\0') return usage_error("the pattern file name is empty");
        o.exclude_files.emplace_back(optarg);
        break;
      case NamesFrom:
        // Refusing an empty name lets the check after the loop take an empty names_from to mean
        // that the option was not given.
        if (*optarg == '\0') return usage_error("the previous snapshot's name is empty");
        o.names_from = optarg;
        break;
      case FreshNames:
        o.fresh_names = true;
        break;
      case ':':
        return usage_error("option '" + named + "' needs " + value_name(optopt));
      default:
        // An unknown long option leaves no letter; a long one with a letter was given a value.
        if (optopt == 0) return usage_error("unknown option '" + named + "'");
        // --digest=yes ends here, with optopt set to the value of Digest; an unknown letter such
        // as -z goes on to the last message.
        if (word.starts_with("--")) return usage_error("option '" + named + "' takes no value");
        return usage_error("unknown option '" + named + "'");
    }
  }
  // By now optind is at the first word that is not an option. With argc 4 and optind 2, two such
  // words are left, one too many.
  if (argc - optind > 1) return usage_error("only one directory can be scanned");
  // Without a directory word the default in Options stays.
  if (optind < argc) o.directory = argv[optind];
  // Checked only after the loop, since the two options may come in either order.
  if (o.fresh_names && !o.names_from.empty()) {
    return usage_error("--fresh-names and --names-from exclude each other");
  }
  return parsed;
}

}  // namespace scantree
