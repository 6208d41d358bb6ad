// DIRMEND's whole work (read, search, patch, write, rename) over an arbitrary COMMAND.COM of
// any size up to and past the 262,144 bytes of FileImage, checked against a plain search of
// the same bytes.
//
// Input: a flags byte, then either the image itself (bit 0 clear), or (bit 0 set) a 24-bit
// length, a piece number, a signed 16-bit offset from that piece's start, a fill byte and the
// bytes to place there: a few bytes then describe an image of any size with a pattern placed
// across a piece boundary. Bit 1: an old COMMAND.BAK is there; bit 2: an old COMMAND.$$$.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dirmend/flow.h"
#include "fuzz_support.h"
#include "pc/key_script.h"
#include "pc/pc.h"

namespace {

constexpr std::size_t FileImageBytes = 262'144;
constexpr std::size_t PieceStep = 65'440;
constexpr std::size_t LargestImage = FileImageBytes + 2 * PieceStep;
constexpr std::array<std::uint8_t, 12> Pattern{0x8B, 0xD4, 0xB9, 0x10, 0x00, 0xB4,
                                               0x4E, 0xCD, 0x21, 0x72, 0x2C, 0xE8};
const std::string OldBackup = "an older COMMAND.BAK";
const std::string OldTemp = "a COMMAND.$$$ left over";

std::string make_image(fuzz::Input& in, bool structured) {
  if (!structured) {
    const auto rest = in.rest();
    return std::string(rest.begin(), rest.end());
  }
  const std::size_t wanted = (static_cast<std::size_t>(in.byte()) << 16) |
                             (static_cast<std::size_t>(in.byte()) << 8) | in.byte();
  const std::size_t length = wanted % (LargestImage + 1);
  const std::size_t piece = in.byte() % 6;
  const auto offset = static_cast<std::int16_t>((in.byte() << 8) | in.byte());
  const char fill = static_cast<char>(in.byte());
  std::string image(length, fill);
  const auto at = std::clamp<std::int64_t>(static_cast<std::int64_t>(piece * PieceStep) + offset, 0,
                                           static_cast<std::int64_t>(length));
  const auto payload = in.rest();
  const std::size_t room = length - static_cast<std::size_t>(at);
  std::copy_n(payload.begin(), std::min(room, payload.size()), image.begin() + at);
  return image;
}

// The first place where the twelve bytes stand and the byte 15 on, inside the file, is 10h.
std::optional<std::size_t> first_match(const std::string& image) {
  for (std::size_t p = 0; p + Pattern.size() <= image.size(); ++p) {
    if (!std::equal(Pattern.begin(), Pattern.end(),
                    reinterpret_cast<const std::uint8_t*>(image.data()) + p)) {
      continue;
    }
    if (p + 15 < image.size() && image[p + 15] == 0x10) return p;
  }
  return std::nullopt;
}

std::string row_text(const pc::Video& video, int row) {
  std::string text;
  const auto screen = video.memory(pc::ColourSegment);
  for (int column = 0; column < pc::ScreenColumns; ++column) {
    text += static_cast<char>(screen[pc::cell_offset(row, column)]);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.byte();
  const std::string image = make_image(in, (flags & 1) != 0);
  const bool had_backup = (flags & 2) != 0;
  const bool had_temp = (flags & 4) != 0;

  const auto& dir = fuzz::ScratchDir::instance();
  dir.clear();
  dir.write("COMMAND.COM", image);
  if (had_backup) dir.write("COMMAND.BAK", OldBackup);
  if (had_temp) dir.write("COMMAND.$$$", OldTemp);

  pc::KeyScript script;
  script.key(pc::keys::Enter);
  pc::Pc pc(script, pc::PcSettings{.current_directory = dir.path()});
  const int status = dirmend::run(pc);

  const auto com = dir.read("COMMAND.COM");
  const auto bak = dir.read("COMMAND.BAK");
  const auto temp = dir.read("COMMAND.$$$");
  const std::string result = row_text(pc.video, 8);
  const auto untouched = [&] {
    FUZZ_CHECK(com == image, "COMMAND.COM is left as it was");
    FUZZ_CHECK(bak == (had_backup ? std::optional(OldBackup) : std::nullopt),
               "COMMAND.BAK is left as it was");
    FUZZ_CHECK(temp == (had_temp ? std::optional(OldTemp) : std::nullopt),
               "COMMAND.$$$ is left as it was");
  };

  if (image.size() > FileImageBytes) {
    FUZZ_CHECK(result.starts_with("<<< \"COMMAND.COM\" is too large >>>"), "too large is said");
    FUZZ_CHECK(status == dirmend::ExitNothingPatched, "too large ends with status 1");
    untouched();
    return 0;
  }
  const auto match = first_match(image);
  if (!match) {
    FUZZ_CHECK(result.starts_with("<<< BUG Pattern to fix was NOT found"), "not found is said");
    FUZZ_CHECK(status == dirmend::ExitNothingPatched, "not found ends with status 1");
    untouched();
    return 0;
  }
  std::string patched = image;
  patched[*match + 3] = 0x16;
  patched[*match + 15] = 0x16;
  FUZZ_CHECK(result.starts_with("\"COMMAND.COM\" was fixed."), "the fix is said");
  FUZZ_CHECK(com == patched, "COMMAND.COM is the image with the first match patched");
  FUZZ_CHECK(bak == image, "COMMAND.BAK is the unpatched image");
  FUZZ_CHECK(!temp, "COMMAND.$$$ is renamed away");
  FUZZ_CHECK(status == dirmend::ExitPatched, "a patch ends with status 0");
  return 0;
}
