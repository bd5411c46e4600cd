#pragma once
// The object dumper behind the context blocks of our log lines.
//
// C++ cannot list a type's fields by itself, so a type that wants to be dumped with its fields
// describes them, in declaration order, to a FieldVisitor:
//
//     struct Goal {
//         static constexpr const char* TYPE_NAME = "Goal";   // optional, see "Type names"
//         int count = 3;
//         BoardIngredient ingredient = BoardIngredient::RedChip;
//         std::vector<int> listCells;                          // dumps as a list (List`1)
//         std::vector<int> arrScores;                          // wrapped below: dumps as an array
//         void Describe(FieldVisitor& v) const {
//             v.Field("count", count);
//             v.Field("ingredient", ingredient);
//             v.Field("listCells", listCells);
//             v.Field("arrScores", AsArray(arrScores));
//         }
//     };
//
// A type we do not own is described by a free function found by argument-dependent lookup in
// the type's namespace: `void QuorvaneFields(const Vec2& p, FieldVisitor& v)`.
//
// How C++ values map onto the dump's kinds:
//   - simple values: integers ("Int32", "Int64", "Byte", ...), float ("Single"), double ("Double"),
//     bool ("Boolean", text True/False), char ("Char"), std::string / string_view / char pointers
//     and literals ("String");
//   - enumerations: need `std::string_view QuorvaneEnumName(E)` (value name; an empty answer prints
//     the number) and may give their type name through `QuorvaneTypeName(DumpTag<E>)`;
//   - records: types with Describe / QuorvaneFields; a described type always counts as a type with
//     fields, so describe at least one. A type without a description is a simple value whose text
//     is its `ToString()` if it has one, else its type name;
//   - arrays ("Int32[]"): std::array, C arrays, and std::vector wrapped in AsArray();
//   - lists ("List`1"): std::vector, std::deque, std::list — a vector is a list unless wrapped;
//   - dictionaries ("Dictionary`2"): std::map in key order, std::unordered_map sorted by key;
//   - std::pair ("KeyValuePair`2", text "[key, value]"): the "other generic" kind, written
//     without a line break as the log format has it;
//   - absent values: std::optional, raw and smart pointers. They carry the name of what they hold.
//     An absent context is reported as "parameter[i]이 null입니다"; an absent list or dictionary
//     field is skipped; an absent array or record field shows its header and empty braces; any
//     other absent field shows an empty value; an absent element prints "(Type)[k]=null".
//
// Type names: the described type may give its own through a `TYPE_NAME` member constant or a free
// `std::string_view QuorvaneTypeName(DumpTag<T>)`; otherwise the name comes from RTTI, shortened
// the way the platform's short names read ("Quorvane::Box<int>" reads "Box`1").
//
// The text forms of nested arrays, lists and records without ToString() are their type names.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvane {

// Names a type for argument-dependent customisation (QuorvaneTypeName).
template <class T>
struct DumpTag {};

// A std::vector (possibly absent) read as an array instead of a list.
template <class T>
class ArrayRef {
public:
    explicit ArrayRef(const std::vector<T>* items) : _items(items) {}
    const std::vector<T>* items() const { return _items; }

private:
    const std::vector<T>* _items;
};

template <class T>
ArrayRef<T> AsArray(const std::vector<T>& items) {
    return ArrayRef<T>(&items);
}
template <class T>
ArrayRef<T> AsArray(const std::optional<std::vector<T>>& items) {
    return ArrayRef<T>(items ? &*items : nullptr);
}
template <class T>
ArrayRef<T> AsArray(const std::vector<T>* items) {
    return ArrayRef<T>(items);
}

// Handed to a type's Describe / QuorvaneFields; each Field call writes one field of the dump at
// the visitor's indent. Made by the dumper only.
class FieldVisitor {
public:
    FieldVisitor(std::string& out, int indent) : _out(out), _indent(indent) {}

    template <class T>
    void Field(std::string_view name, const T& value);

private:
    std::string& _out;
    int _indent;
};

namespace ObjectDump {

// ---------------------------------------------------------------------------------------------
// Helpers shared by the templates below (ObjectDump.cpp).
namespace detail {

void AppendIndent(std::string& out, int indent);
std::string FloatText(float value);
std::string DoubleText(double value);
// "Quorvane::Pool<int>::In" -> "In", "Quorvane::Box<int, float>" -> "Box`2".
std::string ShortTypeName(std::string_view qualified);
std::string RttiShortName(const std::type_info& type);
void AppendNullContext(std::string& out, std::size_t index);

template <class T>
using Bare = std::remove_cvref_t<T>;

// --- absent-able holders
template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
    using Inner = T;
    static const T* Get(const std::optional<T>& v) { return v ? &*v : nullptr; }
};
template <class T>
requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_void_v<T> &&
         !std::is_function_v<T>) struct Nullable<T*> : std::true_type {
    using Inner = std::remove_cv_t<T>;
    static const Inner* Get(T* v) { return v; }
};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {
    using Inner = std::remove_cv_t<T>;
    static const Inner* Get(const std::shared_ptr<T>& v) { return v.get(); }
};
template <class T, class D>
struct Nullable<std::unique_ptr<T, D>> : std::true_type {
    using Inner = std::remove_cv_t<T>;
    static const Inner* Get(const std::unique_ptr<T, D>& v) { return v.get(); }
};

template <class T>
struct Unwrap {
    using type = T;
};
template <class T>
requires Nullable<T>::value struct Unwrap<T> {
    using type = typename Unwrap<typename Nullable<T>::Inner>::type;
};

// --- strings
template <class T>
struct IsCharArray : std::false_type {};
template <std::size_t N>
struct IsCharArray<char[N]> : std::true_type {};

template <class T>
inline constexpr bool kIsString =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> ||
    std::is_same_v<T, char*> || IsCharArray<T>::value;

// --- arrays
template <class T>
struct ArrayTraits : std::false_type {};
template <class T, std::size_t N>
struct ArrayTraits<std::array<T, N>> : std::true_type {
    using Element = T;
    static const std::array<T, N>* Get(const std::array<T, N>& v) { return &v; }
};
template <class T, std::size_t N>
requires(!std::is_same_v<std::remove_cv_t<T>, char>) struct ArrayTraits<T[N]> : std::true_type {
    using Element = std::remove_cv_t<T>;
    using Array = T[N];
    static const Array* Get(const Array& v) { return &v; }
};
template <class T>
struct ArrayTraits<ArrayRef<T>> : std::true_type {
    using Element = T;
    static const std::vector<T>* Get(const ArrayRef<T>& v) { return v.items(); }
};

// --- lists and dictionaries
template <class T>
struct ListTraits : std::false_type {};
template <class T, class A>
struct ListTraits<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct ListTraits<std::deque<T, A>> : std::true_type {};
template <class T, class A>
struct ListTraits<std::list<T, A>> : std::true_type {};

template <class T>
struct DictTraits : std::false_type {};
template <class K, class V, class C, class A>
struct DictTraits<std::map<K, V, C, A>> : std::true_type {
    static constexpr bool kOrdered = true;
};
template <class K, class V, class H, class E, class A>
struct DictTraits<std::unordered_map<K, V, H, E, A>> : std::true_type {
    static constexpr bool kOrdered = false;
};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

// --- records
template <class T>
concept HasDescribe = requires(const T& t, FieldVisitor& v) {
    t.Describe(v);
};
template <class T>
concept HasFreeFields = requires(const T& t, FieldVisitor& v) {
    QuorvaneFields(t, v);
};
template <class T>
concept Record = HasDescribe<T> || HasFreeFields<T>;

template <class T>
void WriteFields(std::string& out, int indent, const T& value) {
    FieldVisitor visitor(out, indent);
    if constexpr (HasDescribe<T>) {
        value.Describe(visitor);
    } else {
        QuorvaneFields(value, visitor);
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Type names and text forms.

template <class T>
std::string TypeName() {
    using namespace detail;
    using U = Bare<T>;
    if constexpr (Nullable<U>::value) {
        return TypeName<typename Nullable<U>::Inner>();
    } else if constexpr (kIsString<U>) {
        return "String";
    } else if constexpr (std::is_same_v<U, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<U, char>) {
        return "Char";
    } else if constexpr (std::is_integral_v<U>) {
        constexpr bool s = std::is_signed_v<U>;
        if constexpr (sizeof(U) == 1) return s ? "SByte" : "Byte";
        if constexpr (sizeof(U) == 2) return s ? "Int16" : "UInt16";
        if constexpr (sizeof(U) == 4) return s ? "Int32" : "UInt32";
        return s ? "Int64" : "UInt64";
    } else if constexpr (std::is_same_v<U, float>) {
        return "Single";
    } else if constexpr (std::is_floating_point_v<U>) {
        return "Double";
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return "Object";
    } else if constexpr (ArrayTraits<U>::value) {
        return TypeName<typename ArrayTraits<U>::Element>() + "[]";
    } else if constexpr (ListTraits<U>::value) {
        return "List`1";
    } else if constexpr (DictTraits<U>::value) {
        return "Dictionary`2";
    } else if constexpr (IsPair<U>::value) {
        return "KeyValuePair`2";
    } else if constexpr (requires { U::TYPE_NAME; }) {
        return std::string(U::TYPE_NAME);
    } else if constexpr (requires { QuorvaneTypeName(DumpTag<U>{}); }) {
        return std::string(QuorvaneTypeName(DumpTag<U>{}));
    } else {
        return RttiShortName(typeid(U));
    }
}

// The value's text form as a log line shows it.
template <class T>
std::string Text(const T& value) {
    using namespace detail;
    using U = Bare<T>;
    if constexpr (Nullable<U>::value) {
        const auto* inner = Nullable<U>::Get(value);
        return inner ? Text(*inner) : std::string();
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (kIsString<U>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<U, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<U, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<U>) {
        if constexpr (std::is_signed_v<U>) return std::to_string(static_cast<long long>(value));
        return std::to_string(static_cast<unsigned long long>(value));
    } else if constexpr (std::is_same_v<U, float>) {
        return FloatText(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        return DoubleText(static_cast<double>(value));
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return std::string();
    } else if constexpr (std::is_enum_v<U>) {
        if constexpr (requires { QuorvaneEnumName(value); }) {
            std::string_view name = QuorvaneEnumName(value);
            if (!name.empty()) return std::string(name);
        }
        return Text(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (IsPair<U>::value) {
        return "[" + Text(value.first) + ", " + Text(value.second) + "]";
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else {
        return TypeName<U>();
    }
}

// ---------------------------------------------------------------------------------------------
// The writers. Indent n is n × 4 spaces.
namespace detail {

template <class T>
void WriteField(std::string& out, int indent, std::string_view name, const T& value);

inline void AppendLine(std::string& out, int indent, std::string_view text) {
    AppendIndent(out, indent);
    out += text;
}

// "(Type)[label]=text" for a simple element, a braced block for a described one. Arrays put
// structured elements one level deeper than simple ones; lists keep both at the same level.
template <class E>
void WriteElement(std::string& out, int simpleIndent, int recordIndent, std::string_view label, const E& e) {
    using U = Bare<E>;
    if constexpr (Nullable<U>::value) {
        const auto* inner = Nullable<U>::Get(e);
        if (!inner) {
            AppendLine(out, simpleIndent, "(" + TypeName<U>() + ")[" + std::string(label) + "]=null\n");
        } else {
            WriteElement(out, simpleIndent, recordIndent, label, *inner);
        }
    } else if constexpr (Record<U>) {
        AppendLine(out, recordIndent, "(" + TypeName<U>() + ")[" + std::string(label) + "]\n");
        AppendLine(out, recordIndent, "{\n");
        WriteFields(out, recordIndent + 1, e);
        AppendLine(out, recordIndent, "}\n");
    } else {
        AppendLine(out, simpleIndent,
                   "(" + TypeName<U>() + ")[" + std::string(label) + "]=" + Text(e) + "\n");
    }
}

template <class Range>
void WriteArrayElements(std::string& out, int indent, const Range& items) {
    std::size_t k = 0;
    for (const auto& e : items) WriteElement(out, indent, indent + 1, std::to_string(k++), e);
}

// Braced body of an array whose header is already written.
template <class A>
void WriteArrayBody(std::string& out, int indent, const A& array) {
    AppendLine(out, indent, "{\n");
    if (const auto* items = ArrayTraits<Bare<A>>::Get(array)) WriteArrayElements(out, indent + 1, *items);
    AppendLine(out, indent, "}\n");
}

template <class L>
std::size_t CountOf(const L& items) {
    return static_cast<std::size_t>(std::distance(items.begin(), items.end()));
}

// Braced body of a list or dictionary whose "(Count:n)" header is already written.
template <class G>
void WriteGenericBody(std::string& out, int indent, const G& items) {
    using U = Bare<G>;
    AppendLine(out, indent, "{\n");
    if constexpr (ListTraits<U>::value) {
        std::size_t k = 0;
        for (const auto& e : items) WriteElement(out, indent + 1, indent + 1, std::to_string(k++), e);
    } else if constexpr (DictTraits<U>::kOrdered) {
        for (const auto& [key, v] : items) WriteElement(out, indent + 1, indent + 1, Text(key), v);
    } else {
        std::vector<const typename U::value_type*> entries;
        entries.reserve(items.size());
        for (const auto& entry : items) entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (const auto* entry : entries)
            WriteElement(out, indent + 1, indent + 1, Text(entry->first), entry->second);
    }
    AppendLine(out, indent, "}\n");
}

// A field whose value is absent: T is the type it would hold.
template <class T>
void WriteAbsentField(std::string& out, int indent, std::string_view name) {
    using U = typename Unwrap<Bare<T>>::type;
    const std::string head = "(" + TypeName<U>() + ")" + std::string(name);
    if constexpr (ListTraits<U>::value || DictTraits<U>::value) {
        return;
    } else if constexpr (ArrayTraits<U>::value || Record<U>) {
        AppendLine(out, indent, head + "\n");
        AppendLine(out, indent, "{\n");
        AppendLine(out, indent, "}\n");
    } else if constexpr (IsPair<U>::value) {
        AppendLine(out, indent, head + "=");
    } else {
        AppendLine(out, indent, head + "=\n");
    }
}

template <class T>
void WriteField(std::string& out, int indent, std::string_view name, const T& value) {
    using U = Bare<T>;
    if constexpr (Nullable<U>::value) {
        if (const auto* inner = Nullable<U>::Get(value)) {
            WriteField(out, indent, name, *inner);
        } else {
            WriteAbsentField<typename Nullable<U>::Inner>(out, indent, name);
        }
    } else if constexpr (ArrayTraits<U>::value) {
        AppendLine(out, indent, "(" + TypeName<U>() + ")" + std::string(name) + "\n");
        WriteArrayBody(out, indent, value);
    } else if constexpr (ListTraits<U>::value || DictTraits<U>::value) {
        AppendLine(out, indent,
                   "(" + TypeName<U>() + ")" + std::string(name) +
                       " (Count:" + std::to_string(CountOf(value)) + ")\n");
        WriteGenericBody(out, indent, value);
    } else if constexpr (IsPair<U>::value) {
        AppendLine(out, indent, "(" + TypeName<U>() + ")" + std::string(name) + "=" + Text(value));
    } else if constexpr (Record<U>) {
        AppendLine(out, indent, "(" + TypeName<U>() + ")" + std::string(name) + "\n");
        AppendLine(out, indent, "{\n");
        WriteFields(out, indent + 1, value);
        AppendLine(out, indent, "}\n");
    } else {
        AppendLine(out, indent, "(" + TypeName<U>() + ")" + std::string(name) + "=" + Text(value) + "\n");
    }
}

// One context object of a log line, number `index` among them.
template <class T>
void WriteContext(std::string& out, std::size_t index, const T& value) {
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        AppendNullContext(out, index);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        if (!value) {
            AppendNullContext(out, index);
        } else {
            out += "String=" + Text(value) + "\n";
        }
    } else if constexpr (Nullable<U>::value) {
        if (const auto* inner = Nullable<U>::Get(value)) {
            WriteContext(out, index, *inner);
        } else {
            AppendNullContext(out, index);
        }
    } else if constexpr (ArrayTraits<U>::value) {
        if (!ArrayTraits<U>::Get(value)) {
            AppendNullContext(out, index);
            return;
        }
        out += TypeName<U>() + "\n";
        WriteArrayBody(out, 0, value);
    } else if constexpr (ListTraits<U>::value || DictTraits<U>::value) {
        out += TypeName<U>() + " (Count:" + std::to_string(CountOf(value)) + ")\n";
        WriteGenericBody(out, 0, value);
    } else if constexpr (IsPair<U>::value) {
        out += TypeName<U>() + "=" + Text(value);
    } else if constexpr (Record<U>) {
        out += TypeName<U>() + "\n{\n";
        WriteFields(out, 1, value);
        out += "}\n";
    } else {
        out += TypeName<U>() + "=" + Text(value) + "\n";
    }
}

}  // namespace detail
}  // namespace ObjectDump

// A reference to one context object of any dumpable type, for the log's object lists. It holds
// the object by address: use it only within the call it is passed to.
class DumpArg {
public:
    DumpArg(std::nullptr_t) : _object(nullptr), _write(&WriteNull) {}  // NOLINT: implicit on purpose
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, DumpArg>) DumpArg(const T& value)
        : _object(std::addressof(value)), _write(&WriteTyped<T>) {}  // NOLINT

    void WriteTo(std::string& out, std::size_t index) const { _write(out, index, _object); }

private:
    static void WriteNull(std::string& out, std::size_t index, const void*) {
        ObjectDump::detail::AppendNullContext(out, index);
    }
    template <class T>
    static void WriteTyped(std::string& out, std::size_t index, const void* object) {
        ObjectDump::detail::WriteContext(out, index, *static_cast<const T*>(object));
    }

    const void* _object;
    void (*_write)(std::string&, std::size_t, const void*);
};

namespace ObjectDump {

// The dump of a log line's context objects, in order.
std::string MakeContext(std::span<const DumpArg> contexts);
inline std::string MakeContext(std::initializer_list<DumpArg> contexts) {
    return MakeContext(std::span<const DumpArg>(contexts.begin(), contexts.size()));
}

}  // namespace ObjectDump

template <class T>
void FieldVisitor::Field(std::string_view name, const T& value) {
    ObjectDump::detail::WriteField(_out, _indent, name, value);
}

}  // namespace Quorvane
