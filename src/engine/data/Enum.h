#pragma once
// Enumerations and flag sets in scene data, written by name.
//
//   enum class Stage { Unpack, Assemble, Paint };
//   template <> struct EnumNames<Stage> {
//     static constexpr EnumEntry<Stage> entries[] = {
//         {Stage::Unpack, "Unpack"}, {Stage::Assemble, "Assemble"}, {Stage::Paint, "Paint"}};
//   };
//
// An enum field is a JSON string; a Flags<Stage> field is an array of names, kept as a bit mask
// with bit (1 << value) per flag.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace tf {

template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Specialise with `static constexpr EnumEntry<E> entries[]`.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::entries;
};

template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
  for (const auto& e : EnumNames<E>::entries)
    if (e.value == value) return e.name;
  return {};
}

template <NamedEnum E>
constexpr bool EnumFromName(std::string_view name, E& out) {
  for (const auto& e : EnumNames<E>::entries) {
    if (e.name == name) {
      out = e.value;
      return true;
    }
  }
  return false;
}

template <typename E>
class Flags {
 public:
  constexpr Flags() = default;
  constexpr Flags(std::initializer_list<E> flags) {
    for (E f : flags)
      Set(f);
  }

  // The bit of a flag; values outside 0..31 have none.
  static constexpr uint32_t Bit(E flag) {
    const auto v = static_cast<std::underlying_type_t<E>>(flag);
    return v >= 0 && v < 32 ? (1u << static_cast<uint32_t>(v)) : 0u;
  }
  constexpr bool Has(E flag) const { return (mask & Bit(flag)) != 0; }
  constexpr void Set(E flag, bool on = true) { mask = on ? mask | Bit(flag) : mask & ~Bit(flag); }
  constexpr bool empty() const { return mask == 0; }
  friend constexpr bool operator==(Flags, Flags) = default;

  uint32_t mask = 0;
};

}  // namespace tf
