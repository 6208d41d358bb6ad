// The create-reference command (C, B, Enter) over an arbitrary DIR_FILS.LST, through the
// program's own keys on the virtual PC. The reference file must hold exactly the listing's
// location headers and file entries in reference form, each ended by CR LF, and the listing
// must be gone; unless the listing is none (no location heading near its start): then it stays
// as it was, the error shows and no reference is made.
//
// Input: a byte whose low two bits repeat the rest 1, 10, 100 or 1,000 times (up to 300,000
// bytes), so the listing's pieces and the 64,000-byte writes are crossed; then the listing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "listing/line_format.h"
#include "listing/line_reader.h"
#include "listing/listing_check.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"

namespace {

constexpr std::size_t LargestListing = 300'000;

std::string make_listing(fuzz::Input& in) {
  static constexpr std::array<std::size_t, 4> Repeats{1, 10, 100, 1000};
  const std::size_t repeats = Repeats[in.byte() & 3];
  const auto piece = in.rest();
  std::string text;
  for (std::size_t i = 0; i < repeats && text.size() + piece.size() <= LargestListing; ++i) {
    text.append(piece.begin(), piece.end());
  }
  return text;
}

// The reference file the listing must give, read here in pieces of another size.
std::string expected_reference(const std::string& listing_text) {
  constexpr std::size_t Piece = 4093;
  std::array<std::uint8_t, Piece> buffer{};
  bytes::ByteMarks marks;
  data_area::ReadChannel file_state;
  std::uint16_t line_length = 0;
  std::size_t offset = 0;
  const auto refill = [&] {
    const std::size_t got = std::min(Piece, listing_text.size() - offset);
    std::memcpy(buffer.data(), listing_text.data() + offset, got);
    offset += got;
    file_state.pos = 0;
    file_state.end = static_cast<std::uint16_t>(got);
    file_state.last_fill = got < Piece;
    marks.mark(std::span(buffer).first(got));
  };
  refill();
  const listing::detail::ChannelView channel{buffer, marks, file_state, line_length};
  std::array<std::uint8_t, listing::LineBufferBytes> line{};
  std::string reference;
  while (listing::detail::read_channel_line(line, true, channel, refill)) {
    if (listing::classify_line(line, line_length, true) == listing::LineKind::Skip) continue;
    const auto* cr = static_cast<const std::uint8_t*>(std::memchr(line.data(), 0x0D, line.size()));
    FUZZ_CHECK(cr != nullptr, "a kept line ends with CR");
    reference.append(reinterpret_cast<const char*>(line.data()),
                     static_cast<std::size_t>(cr - line.data()) + 1);
    reference += '\n';
  }
  return reference;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string listing_text = make_listing(in);
  const auto& dir = fuzz::ScratchDir::instance();
  dir.clear();
  dir.write("DIR_FILS.LST", listing_text);

  const bool is_listing = listing::check_listing_start(
                              std::span(reinterpret_cast<const std::uint8_t*>(listing_text.data()),
                                        listing_text.size())) == listing::ListingVerdict::Listing;

  pc::KeyScript script;
  bool done_shown = false;
  bool refusal_shown = false;
  script.type("CB");
  // A listing asks for the number; a file that is none is refused at once.
  script.check([&](const pc::Video& video) {
    refusal_shown = pc::screen_dump(video).find("is not a listing") != std::string::npos;
  });
  script.key(pc::keys::Enter);
  script.check([&](const pc::Video& video) {
    done_shown = pc::screen_dump(video).find(" DONE ") != std::string::npos;
  });
  script.key(pc::keys::Space).type("X");
  pc::Pc pc(script, pc::PcSettings{.current_directory = dir.path()});
  FUZZ_CHECK(shell::run_driftdet(pc) == 0, "the exit code is 0");
  FUZZ_CHECK(script.empty(), "every key was taken");

  if (!is_listing) {
    FUZZ_CHECK(refusal_shown && !done_shown, "the refusal is shown");
    FUZZ_CHECK(dir.read("DIR_FILS.LST") == listing_text, "the listing is kept as it was");
    FUZZ_CHECK(!dir.read("DD1.REF"), "no reference is made");
    return 0;
  }
  FUZZ_CHECK(!refusal_shown, "a listing is not refused");
  FUZZ_CHECK(done_shown, "DONE is shown");
  FUZZ_CHECK(!dir.read("DIR_FILS.LST"), "the listing is deleted");
  const auto reference = dir.read("DD1.REF");
  FUZZ_CHECK(reference.has_value(), "DD1.REF is made");
  FUZZ_CHECK(*reference == expected_reference(listing_text),
             "DD1.REF holds the headers and compacted entries of the listing");
  return 0;
}
