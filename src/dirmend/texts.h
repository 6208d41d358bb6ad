// Every text DIRMEND shows. FFh a sets the colour a, 0Dh starts a new line; the grave accent
// stands for the apostrophe. No line is longer than 80 characters, as the writer never wraps.
#pragma once

#include <string_view>

namespace dirmend::texts {

// Rows 0 to 6 after the screen is cleared; it leaves the colour at cyan (03h).
inline constexpr std::string_view IntroText =
    "\xFF\x2F Dir Mend V1.1009 \xFF\x07 \r\r"
    "\xFF\x0E A BUG in MS-Dos`s \"COMMAND.COM\" prevents you from finding files in hidden\r"
    "sub-directorys using the command (without quotes) \"DIR/S ....\". This utility\r"
    "fixes the BUG.  Note: It does with Dos 6.0 to 7.1 versions.  I don`t know if\r"
    "it will on older or newer Dos versions.  See \"DIRMEND.DOC\" for details.\r"
    "\xFF\x0F"
    "Esc\xFF\x03 EXITS or any other key proceeds.";

// Written in light green as soon as the patch is made in memory.
inline constexpr std::string_view FixedText =
    "\r\r\xFF\x0A\"COMMAND.COM\" was fixed. Original is \"COMMAND.BAK\".  Usually two or more\r"
    "\"COMMAND.COM\" files exist in the hard drive/disk. All must be \"Fixed\" (be\r"
    "identical) in order to avoid a system halt due to an \"invalid Command.com\"\r"
    "caused by \"COMMAND.COM\" mis-match.  After all are fixed,\xFF\x0F RESTART\xFF\x0A your\r"
    "computer.  See \"DIRMEND.DOC\" for details.";

// The failures, each in light red after the bell.
inline constexpr std::string_view NoMemoryText = "\r\r\xFF\x0C<<< NOT ENOUGH MEMORY! >>>";
inline constexpr std::string_view NotPresentText =
    "\r\r\xFF\x0C<<< \"COMMAND.COM\" NOT present >>>";
inline constexpr std::string_view ReadErrorText = "\r\r\xFF\x0C<<< Read Error occurred >>>";
inline constexpr std::string_view WriteErrorText =
    "\r\r\xFF\x0C<<< Write Error (Open Write or Writing) >>>";
inline constexpr std::string_view NotFoundText =
    "\r\r\xFF\x0C<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>";
inline constexpr std::string_view RenameErrorText = "\r\r\xFF\x0C<<< ReNaming file Error! >>>";
// A COMMAND.COM that does not fit in FileImage is refused before anything is written.
inline constexpr std::string_view TooLargeText = "\r\r\xFF\x0C<<< \"COMMAND.COM\" is too large >>>";

}  // namespace dirmend::texts
