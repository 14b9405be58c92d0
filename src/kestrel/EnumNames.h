#pragma once
// Value names of the enumerations that records read from JSON ("PLAY_COST" or "7"). An
// enumeration lists its names once, in a function EnumNameTable(E) found by argument lookup.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace KestrelUtil {

template <class E> struct EnumName {
    std::string_view name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNameTable(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

class EnumNames {
public:
    // The value with exactly this name (case-sensitive), or nullopt.
    template <NamedEnum E> static std::optional<E> FromName(std::string_view name) {
        for (const auto& entry : EnumNameTable(E{}))
            if (entry.name == name) return entry.value;
        return std::nullopt;
    }

    // The value's name; a value without a name is written as its number.
    template <NamedEnum E> static std::string ToName(E value) {
        for (const auto& entry : EnumNameTable(E{}))
            if (entry.value == value) return std::string(entry.name);
        return std::to_string(static_cast<std::underlying_type_t<E>>(value));
    }
};

} // namespace KestrelUtil

// An enumeration written once, as a list of X(NAME, NUMBER) entries, gets its values and its
// name table from that one list:
//   #define FRUIT_IDS(X) X(NONE, 0) X(APPLE, 1)
//   FINDLET_NAMED_ENUM(FruitID, FRUIT_IDS)
#define FINDLET_ENUM_VALUE(name, number) name = number,
#define FINDLET_ENUM_ENTRY(name, number) {#name, Enum::name},
#define FINDLET_NAMED_ENUM(Type, LIST)                                                             \
    enum class Type { LIST(FINDLET_ENUM_VALUE) };                                                  \
    inline std::span<const ::KestrelUtil::EnumName<Type>> EnumNameTable(Type) {                    \
        using Enum = Type;                                                                         \
        static constexpr ::KestrelUtil::EnumName<Enum> kNames[] = {LIST(FINDLET_ENUM_ENTRY)};      \
        return kNames;                                                                             \
    }
