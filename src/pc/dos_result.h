// Results of DOS services: a value, or the DOS error code the carry flag would report.
#pragma once

#include <cstdint>

namespace pc {

// DOS error codes that the virtual DOS reports.
namespace dos_error {
inline constexpr std::uint16_t FileNotFound = 0x02;
inline constexpr std::uint16_t PathNotFound = 0x03;
inline constexpr std::uint16_t TooManyOpenFiles = 0x04;
inline constexpr std::uint16_t AccessDenied = 0x05;
inline constexpr std::uint16_t InvalidHandle = 0x06;
inline constexpr std::uint16_t InsufficientMemory = 0x08;
inline constexpr std::uint16_t InvalidBlock = 0x09;
inline constexpr std::uint16_t InvalidDrive = 0x0F;
inline constexpr std::uint16_t NotSameDevice = 0x11;
inline constexpr std::uint16_t NoMoreFiles = 0x12;
inline constexpr std::uint16_t WriteFault = 0x1D;
inline constexpr std::uint16_t ReadFault = 0x1E;
inline constexpr std::uint16_t FileExists = 0x50;
}  // namespace dos_error

template <class T>
struct DosResult {
  T value{};
  std::uint16_t error = 0;  // 0 when the call succeeded

  [[nodiscard]] bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }
  static DosResult failure(std::uint16_t code) { return DosResult{T{}, code}; }
};

struct DosStatus {
  std::uint16_t error = 0;

  [[nodiscard]] bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }
};

}  // namespace pc
