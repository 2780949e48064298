#pragma once
// A set of the values of a small enumeration (at most 32 values), as a bit mask.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vcl {

template <class Enum>
class TEnumSet {
public:
  constexpr TEnumSet() noexcept = default;
  constexpr TEnumSet(std::initializer_list<Enum> values) noexcept {
    for (Enum value : values) Include(value);
  }

  constexpr bool Contains(Enum value) const noexcept { return (bits_ & Bit(value)) != 0; }
  constexpr void Include(Enum value) noexcept { bits_ |= Bit(value); }
  constexpr void Exclude(Enum value) noexcept { bits_ &= ~Bit(value); }
  constexpr bool Empty() const noexcept { return bits_ == 0; }

  constexpr friend bool operator==(TEnumSet, TEnumSet) noexcept = default;

private:
  static constexpr std::uint32_t Bit(Enum value) noexcept {
    return std::uint32_t{1} << static_cast<std::underlying_type_t<Enum>>(value);
  }
  std::uint32_t bits_ = 0;
};

}  // namespace vcl
