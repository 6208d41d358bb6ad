// detect_video: which screen memory the writer uses and whether it must avoid snow.
#include "console/console.h"

namespace console {
namespace {
constexpr std::uint8_t NoEgaAnswer = 0x10;   // BL unchanged by the EGA-information service
constexpr std::uint16_t EgaFlags = 0x87;     // BIOS data area byte
constexpr std::uint8_t EgaInactive = 0x08;   // bit 3: the EGA/VGA is not the active display
constexpr std::uint16_t CrtBasePort = 0x63;  // BIOS data area word
constexpr std::uint16_t MonoStatusPort = 0x3BA;
}  // namespace

void Console::detect_video() {
  const pc::EgaInfo ega = pc_.video.ega_info();
  if (ega.bl != NoEgaAnswer && (pc_.video.bios_byte(EgaFlags) & EgaInactive) == 0) return;
  crt_status_port_ = static_cast<std::uint16_t>(pc_.video.bios_word(CrtBasePort) + 6);
  if (crt_status_port_ == MonoStatusPort) {
    screen_segment_ = pc::MonoSegment;
  } else {
    snow_wait_ = true;
  }
}

}  // namespace console
