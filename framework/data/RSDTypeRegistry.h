#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/TypeName.h"

namespace framework {

// The kinds of member a sheet cell can fill. Lists and arrays are both std::vector.
enum class RSDTypeKind {
  Text,
  Bool,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float,
  Double,
  Enum,
  List,
  Other
};

// What a converter needs to know about a member's type.
struct RSDMemberType {
  RSDTypeKind kind = RSDTypeKind::Other;
  // For log texts: "int", "float", "List<string>", "game::CurrencyType", ...
  std::string name;
  // Enum: the enumeration, whose member names are registered with RSDTypeRegistry::RegisterEnum.
  std::type_index enumType{typeid(void)};
  // List: the element type.
  std::shared_ptr<const RSDMemberType> element;
};

// A converted cell. Empty (none) assigns the member type's default value.
struct RSDValue {
  using List = std::vector<RSDValue>;
  std::variant<std::monostate, std::string, bool, std::int64_t, std::uint64_t, double, List> data;

  bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
  bool operator==(const RSDValue&) const = default;
};

// One settable member of a record type.
struct RSDMember {
  std::string name;
  std::shared_ptr<const RSDMemberType> type;
  std::function<void(void* record, const RSDValue& value)> set;
};

// A record type as the sheet reader sees it, standing in for run-time type lookup: a factory
// and the settable members, properties before fields, each in declaration order.
struct RSDRecordInfo {
  std::string fullName;
  std::type_index type{typeid(void)};
  std::function<std::shared_ptr<void>()> create;
  std::vector<RSDMember> members;
};

namespace detail {

template <class M> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type {};

template <class M> struct RSDTypeOf {
  static std::shared_ptr<const RSDMemberType> Get() {
    auto type = std::make_shared<RSDMemberType>();
    if constexpr (std::is_same_v<M, std::string>) {
      type->kind = RSDTypeKind::Text;
      type->name = "string";
    } else if constexpr (std::is_same_v<M, bool>) {
      type->kind = RSDTypeKind::Bool;
      type->name = "bool";
    } else if constexpr (std::is_integral_v<M> && !std::is_same_v<M, char> && !std::is_same_v<M, char8_t> &&
                         !std::is_same_v<M, char16_t> && !std::is_same_v<M, char32_t> && !std::is_same_v<M, wchar_t>) {
      constexpr bool s = std::is_signed_v<M>;
      if constexpr (sizeof(M) == 1) {
        type->kind = s ? RSDTypeKind::Int8 : RSDTypeKind::UInt8;
        type->name = s ? "sbyte" : "byte";
      } else if constexpr (sizeof(M) == 2) {
        type->kind = s ? RSDTypeKind::Int16 : RSDTypeKind::UInt16;
        type->name = s ? "short" : "ushort";
      } else if constexpr (sizeof(M) == 4) {
        type->kind = s ? RSDTypeKind::Int32 : RSDTypeKind::UInt32;
        type->name = s ? "int" : "uint";
      } else {
        type->kind = s ? RSDTypeKind::Int64 : RSDTypeKind::UInt64;
        type->name = s ? "long" : "ulong";
      }
    } else if constexpr (std::is_same_v<M, float>) {
      type->kind = RSDTypeKind::Float;
      type->name = "float";
    } else if constexpr (std::is_same_v<M, double>) {
      type->kind = RSDTypeKind::Double;
      type->name = "double";
    } else if constexpr (std::is_enum_v<M>) {
      type->kind = RSDTypeKind::Enum;
      type->name = engine::TypeName<M>();
      type->enumType = std::type_index(typeid(M));
    } else {
      type->kind = RSDTypeKind::Other;
      type->name = engine::TypeName<M>();
    }
    return type;
  }
};

template <class E> struct RSDTypeOf<std::vector<E>> {
  static std::shared_ptr<const RSDMemberType> Get() {
    auto type = std::make_shared<RSDMemberType>();
    type->kind = RSDTypeKind::List;
    type->element = RSDTypeOf<E>::Get();
    type->name = "List<" + type->element->name + ">";
    return type;
  }
};

// The member value of a converted cell; none, or a value of the wrong kind, gives M{}.
template <class M> M FromRSDValue(const RSDValue& value) {
  if constexpr (std::is_same_v<M, std::string>) {
    if (auto* text = std::get_if<std::string>(&value.data)) return *text;
    return {};
  } else if constexpr (std::is_same_v<M, bool>) {
    if (auto* flag = std::get_if<bool>(&value.data)) return *flag;
    return false;
  } else if constexpr (std::is_enum_v<M>) {
    if (auto* number = std::get_if<std::int64_t>(&value.data)) return static_cast<M>(*number);
    return M{};
  } else if constexpr (std::is_floating_point_v<M>) {
    if (auto* number = std::get_if<double>(&value.data)) return static_cast<M>(*number);
    return M{};
  } else if constexpr (std::is_integral_v<M>) {
    // The converter has range-checked the value for this member's kind.
    if (auto* number = std::get_if<std::int64_t>(&value.data)) return static_cast<M>(*number);
    if (auto* number = std::get_if<std::uint64_t>(&value.data)) return static_cast<M>(*number);
    return M{};
  } else if constexpr (IsVector<M>::value) {
    M out;
    if (auto* list = std::get_if<RSDValue::List>(&value.data)) {
      out.reserve(list->size());
      for (const auto& item : *list)
        out.push_back(FromRSDValue<typename M::value_type>(item));
    }
    return out;
  } else {
    return M{};
  }
}

} // namespace detail

// Builds the description of a record type T (default-constructible). Properties and fields
// may be declared in any interleaving; the reader visits all properties first.
template <class T> class RSDRecordType {
public:
  explicit RSDRecordType(std::string fullName) {
    info_.fullName = std::move(fullName);
    info_.type = std::type_index(typeid(T));
    info_.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  }

  template <class M> RSDRecordType& Property(std::string name, M T::*member) {
    properties_.push_back(MakeMember(std::move(name), member));
    return *this;
  }
  template <class M> RSDRecordType& Field(std::string name, M T::*member) {
    fields_.push_back(MakeMember(std::move(name), member));
    return *this;
  }

  RSDRecordInfo Build() const {
    RSDRecordInfo info = info_;
    info.members = properties_;
    info.members.insert(info.members.end(), fields_.begin(), fields_.end());
    return info;
  }

private:
  template <class M> static RSDMember MakeMember(std::string name, M T::*member) {
    return RSDMember{std::move(name), detail::RSDTypeOf<M>::Get(), [member](void* record, const RSDValue& value) {
                       static_cast<T*>(record)->*member = detail::FromRSDValue<M>(value);
                     }};
  }

  RSDRecordInfo info_;
  std::vector<RSDMember> properties_;
  std::vector<RSDMember> fields_;
};

// The names of an enumeration's members, for cells that name them.
struct RSDEnumInfo {
  std::string fullName;
  std::vector<std::pair<std::string, std::int64_t>> members;
};

// Record and enumeration types by full type name, the way sheet descriptors name them.
// Registering a name again replaces the entry. Main thread only; the framework's own record
// types (LocalizationData) are present from the start.
class RSDTypeRegistry {
public:
  template <class T> static void Register(const RSDRecordType<T>& type) { Add(type.Build()); }

  template <class E>
  requires std::is_enum_v<E>
  static void RegisterEnum(std::string fullName, std::vector<std::pair<std::string, E>> members) {
    RSDEnumInfo info{std::move(fullName), {}};
    for (auto& [name, value] : members)
      info.members.emplace_back(std::move(name), static_cast<std::int64_t>(value));
    AddEnum(std::type_index(typeid(E)), std::move(info));
  }

  static const RSDRecordInfo* Find(std::string_view fullName);
  static const RSDRecordInfo* Find(std::type_index type);
  static const RSDEnumInfo* FindEnum(std::type_index type);

  // The registered full name of T, else its C++ name.
  template <class T> static std::string NameOf() {
    if (const RSDRecordInfo* info = Find(std::type_index(typeid(T)))) return info->fullName;
    return engine::TypeName<T>();
  }

private:
  static void Add(RSDRecordInfo info);
  static void AddEnum(std::type_index type, RSDEnumInfo info);
};

} // namespace framework
