// The terminal's key decoder over arbitrary bytes from the terminal, with the terminal's own
// sequences added first.
//
// Input: a count byte n, then n sequences (a length byte and the bytes, each giving the key
// of its index), then the bytes the terminal sends. A byte FFh there stands for a pause: the
// decoder's flush() (no further byte came in time).
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  terminal::KeyDecoder decoder;
  const int sequences = in.byte() % 8;
  for (int i = 0; i < sequences; ++i) {
    const auto bytes = in.bytes(in.byte() % 16);
    decoder.add_sequence(std::string(bytes.begin(), bytes.end()),
                         pc::Key{0, static_cast<std::uint8_t>(0x3B + i)});
  }

  std::size_t fed = 0;
  std::size_t keys = 0;
  const auto drain = [&] {
    while (decoder.next()) ++keys;
  };
  for (const std::uint8_t byte : in.rest()) {
    if (byte == 0xFF) {
      decoder.flush();
      FUZZ_CHECK(!decoder.pending(), "nothing is pending after a flush");
    } else {
      decoder.feed(byte);
      ++fed;
    }
    drain();
    FUZZ_CHECK(keys <= fed, "never more keys than bytes");
  }
  decoder.flush();
  FUZZ_CHECK(!decoder.pending(), "nothing is pending after a flush");
  drain();
  FUZZ_CHECK(keys <= fed, "never more keys than bytes");
  return 0;
}
