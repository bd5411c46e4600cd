#pragma once
// Small shared operations of the framework: the shared formatter, text shortening for names and
// labels, the device-quality guess, list and array helpers and the JSON envelope of arrays.
//
// Lists are std::vector. Arrays are std::vector too; where an array may be absent (an array
// field not filled in, a failed parse) it is a std::optional<std::vector<T>>, and the array
// helpers take that form to keep "absent" apart from "empty". Each helper also takes a plain
// std::vector, which always exists.
//
// Main thread only: UseStringBuilder shares one builder between all callers.
//
// The scene-object helpers (InstantiateSceneObject, SetTransformState, SetLayerObjAndChild,
// SetOrderInLayerObjAndChild, AutoGUIResize, ToJsonFromResources) are defined in
// UtilityScene.cpp, next to the scene code they use.
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "framework/Debug.h"
#include "framework/ObjectDump.h"

namespace Quorvane {

enum class E_DeviceQuality { Low = 0, Medium = 1, High = 2 };

std::string_view QuorvaneEnumName(E_DeviceQuality value);
inline std::string_view QuorvaneTypeName(DumpTag<E_DeviceQuality>) {
    return "E_DeviceQuality";
}

// The envelope of a JSON array: {"Items":[...]}. The elements map through nlohmann's
// to_json / from_json for T.
template <class T>
struct Wrapper {
    std::vector<T> Items;
};

template <class T>
void to_json(nlohmann::json& json, const Wrapper<T>& wrapper) {
    json = nlohmann::json::object();
    json["Items"] = wrapper.Items;
}

template <class T>
void from_json(const nlohmann::json& json, Wrapper<T>& wrapper) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "the envelope is not an object", &json);
    wrapper.Items.clear();
    if (auto it = json.find("Items"); it != json.end() && !it->is_null()) it->get_to(wrapper.Items);
}

// One argument of UseStringBuilder: numbers are kept as numbers for format specifiers, everything
// else as its text form.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value) {  // NOLINT: implicit on purpose
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char>) {
            if constexpr (std::is_signed_v<U>) {
                _value = static_cast<long long>(value);
            } else {
                _value = static_cast<unsigned long long>(value);
            }
        } else if constexpr (std::is_same_v<U, float>) {
            _value = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            _value = static_cast<double>(value);
        } else {
            _value = ObjectDump::Text(value);
        }
    }

    using Value = std::variant<long long, unsigned long long, float, double, std::string>;
    const Value& value() const { return _value; }

private:
    Value _value;
};

class GameObject;

class Utility {
public:
    // --- scene objects (UtilityScene.cpp)
    // Clones the named object template under the parent with SetTransformState.
    static GameObject* InstantiateSceneObject(const std::string& templateName, GameObject* parent);
    // Makes the node a child of the parent with local scale (1, 1, 1) and position (0, 0, 0).
    static void SetTransformState(GameObject* node, GameObject* parent);
    // Sets the named object layer on the object and all its descendants.
    static void SetLayerObjAndChild(GameObject* object, const std::string& layerName);
    // Sets the order in layer of every renderer in the object and its descendants, inactive ones too.
    static void SetOrderInLayerObjAndChild(GameObject* object, int order);
    // The debug GUI's scale for a 757.33 × 426.67 canvas filling the screen.
    static Vec2 AutoGUIResize();
    // Loads the built-in text resource at the path and overwrites the target's fields from its JSON;
    // false (and an error logged) when the resource is missing or malformed.
    template <class T>
    static bool ToJsonFromResources(T& target, const std::string& path) {
        auto text = ResourceText(path);
        if (!text) return false;
        try {
            nlohmann::json::parse(*text).get_to(target);
            return true;
        } catch (const std::exception& e) {
            ReportResourceError(path, e.what());
            return false;
        }
    }

    // --- the shared formatter
    // The builder every formatted message goes through.
    static std::string& stringBuilder();

    // Composite formatting as the platform does it: "{0}" placeholders with an optional alignment
    // ("{0,5}", "{0,-5}") and format ("{0:D3}", "{0:F2}", "{0:N0}", "{0:X}", "{0:00}", "{0:0.00}");
    // "{{" and "}}" stand for braces. A malformed format or a missing argument logs an error and
    // gives an empty text.
    template <class... Args>
    static std::string UseStringBuilder(std::string_view format, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatShared(format, std::span<const FormatArg>(list.data(), list.size()));
    }
    static void ClearStringBuilder();

    // --- text shortening (UTF-8)
    // Keeps the text while its width fits the limit, an ASCII character counting 1 and any other 2;
    // when character i would pass the limit, the first i − 1 characters followed by "..". When not
    // even the first character fits, the result is just "..".
    static std::string LimitByteString(std::string_view str, int nLimitByte_);
    // Longer than n characters: the first n − 1 followed by "..." (just "..." for n ≤ 1).
    static std::string LimitLengthString(std::string_view str, int nLimitLength_);

    // --- the device
    // Guesses the device's power from its platform and operating system: phones by OS version
    // (iOS major version ≤ 6 Low, 7 Medium, later High; Android API level ≤ 18 Low, ≤ 22 Medium,
    // later High), every other platform High.
    static void SetDeviceQuality();
    static E_DeviceQuality GetDeviceQuality();  // Low until SetDeviceQuality runs
    static std::string GetDeviceID();

    // --- randomness
    // Uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    using RandomSource = std::function<int(int minInclusive, int maxExclusive)>;
    // Routes every random draw of Utility through the given source (the game's seeded generator);
    // an empty source restores the built-in one, freshly seeded with its fixed seed.
    static void SetRandomSource(RandomSource source);
    static int RandomRange(int minInclusive, int maxExclusive);
    // Uniform in 0..100, both included.
    static int GetProbability100();

    // --- lists
    template <class T>
    static bool AddListNotContains(std::vector<T>& list, const std::type_identity_t<T>& item) {
        if (std::find(list.begin(), list.end(), item) != list.end()) return false;
        list.push_back(item);
        return true;
    }
    // Each element of list1 not yet in list0 (as it grows) is appended, in order.
    template <class T>
    static void AddRangeListNotContains(std::vector<T>& list0, const std::vector<T>& list1) {
        if (&list0 == &list1) return;
        for (const T& item : list1) AddListNotContains(list0, item);
    }
    // Removes from list0 every occurrence of every element of list1.
    template <class T>
    static void ExceptList(std::vector<T>& list0, const std::vector<T>& list1) {
        if (&list0 == &list1) {
            list0.clear();
            return;
        }
        std::erase_if(
            list0, [&](const T& item) { return std::find(list1.begin(), list1.end(), item) != list1.end(); });
    }

    // For i from 0 to n − 1 swaps entry i with entry j, i ≤ j < n, drawn from the random source.
    // n defaults to the whole length and is held to it.
    template <class T>
    static void ShuffleList(std::vector<T>& list, int n = -1) {
        ShuffleRange(list, n);
    }
    template <class T>
    static void ShuffleArray(std::vector<T>& array, int n = -1) {
        ShuffleRange(array, n);
    }
    template <class T>
    static void ShuffleArray(std::optional<std::vector<T>>& array, int n = -1) {
        if (array) ShuffleRange(*array, n);
    }
    template <class T, std::size_t N>
    static void ShuffleArray(std::array<T, N>& array, int n = -1) {
        ShuffleRange(array, n);
    }

    // --- arrays
    // Resizes to n entries, new entries value-initialised; an absent array stays absent.
    template <class T>
    static void ArrayResize(std::optional<std::vector<T>>& array, int n) {
        if (array) ArrayResize(*array, n);
    }
    template <class T>
    static void ArrayResize(std::vector<T>& array, int n) {
        if (n < 0) {
            Debug::LogError(UseStringBuilder("ArrayResize: negative size {0}", n));
            return;
        }
        array.resize(static_cast<std::size_t>(n));
    }

    // Appends one item; an absent array becomes a one-entry array.
    template <class T>
    static void ArrayAdd(std::optional<std::vector<T>>& array, const std::type_identity_t<T>& item) {
        if (!array) array.emplace();
        array->push_back(item);
    }
    template <class T>
    static void ArrayAdd(std::vector<T>& array, const std::type_identity_t<T>& item) {
        array.push_back(item);
    }
    // Appends all items in order; an absent array stays absent.
    template <class T>
    static void ArrayAdd(std::optional<std::vector<T>>& array, const std::vector<T>& items) {
        if (array) ArrayAdd(*array, items);
    }
    template <class T>
    static void ArrayAdd(std::vector<T>& array, const std::vector<T>& items) {
        if (&array == &items) {
            const std::vector<T> copy = items;
            array.insert(array.end(), copy.begin(), copy.end());
            return;
        }
        array.insert(array.end(), items.begin(), items.end());
    }

    // Removes the first entry equal to the item; nothing when none is.
    template <class T>
    static void ArrayRemove(std::optional<std::vector<T>>& array, const std::type_identity_t<T>& item) {
        if (array) ArrayRemove(*array, item);
    }
    template <class T>
    static void ArrayRemove(std::vector<T>& array, const std::type_identity_t<T>& item) {
        if (auto it = std::find(array.begin(), array.end(), item); it != array.end()) array.erase(it);
    }

    // The destination becomes a new array of `length` entries (the source's length when length < 0)
    // holding the source's first entries; entries past the source's end are value-initialised.
    // Nothing happens when the source is absent.
    template <class T>
    static void ArrayCopy(const std::optional<std::vector<T>>& source,
                          std::optional<std::vector<T>>& destination, int length = -1) {
        if (!source) return;
        std::vector<T> copy = CopyPrefix(*source, length);
        destination = std::move(copy);
    }
    template <class T>
    static void ArrayCopy(const std::vector<T>& source, std::vector<T>& destination, int length = -1) {
        std::vector<T> copy = CopyPrefix(source, length);
        destination = std::move(copy);
    }

    // True when the container exists and 0 ≤ index < its size.
    template <class C>
    requires requires(const C& c) { std::size(c); }
    static bool VerifyIsRange(const C& container, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < std::size(container);
    }
    template <class T>
    static bool VerifyIsRange(const std::optional<std::vector<T>>& container, int index) {
        return container && VerifyIsRange(*container, index);
    }
    template <class C>
    static bool VerifyIsRange(const C* container, int index) {
        return container && VerifyIsRange(*container, index);
    }

    // --- JSON arrays
    // {"Items":[...]}, compact. An absent array is written as an empty one.
    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        try {
            nlohmann::json json = Wrapper<T>{array};
            return json.dump();
        } catch (const std::exception& e) {
            Debug::LogError(UseStringBuilder("ToJson: {0}", e.what()));
            return std::string();
        }
    }
    template <class T>
    static std::string ToJson(const std::optional<std::vector<T>>& array) {
        return array ? ToJson(*array) : ToJson(std::vector<T>());
    }
    // The Items of the envelope in the text (empty when the envelope has none); absent, with an
    // error logged, when the text is not such an envelope or an element does not read as T.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view text) {
        try {
            Wrapper<T> wrapper = nlohmann::json::parse(text).get<Wrapper<T>>();
            return std::move(wrapper.Items);
        } catch (const std::exception& e) {
            Debug::LogError(UseStringBuilder("FromJson: {0}", e.what()));
            return std::nullopt;
        }
    }

    // --- field names the editor tools leave out
    static constexpr std::array<std::string_view, 2> IGNORE_LIST{"seqKey", "value__"};
    static bool CheckIgnoreList(std::string_view text);
    // Kept for callers from the editor tools; prints nothing.
    template <class T>
    static void PrintFieldInfos(const T&) {}

    // Device quality back to Low and the built-in random source reseeded (tests only).
    static void ResetForTesting();

private:
    static std::string FormatShared(std::string_view format, std::span<const FormatArg> args);

    template <class C>
    static void ShuffleRange(C& items, int n) {
        const int size = static_cast<int>(std::size(items));
        if (n < 0 || n > size) n = size;
        for (int i = 0; i < n; ++i) {
            const int j = std::clamp(RandomRange(i, n), i, n - 1);
            using std::swap;  // vector<bool> swaps its proxies through its own swap
            if (i != j) swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        }
    }

    template <class T>
    static std::vector<T> CopyPrefix(const std::vector<T>& source, int length) {
        const std::size_t n = length < 0 ? source.size() : static_cast<std::size_t>(length);
        std::vector<T> copy(source.begin(),
                            source.begin() + static_cast<std::ptrdiff_t>(std::min(n, source.size())));
        copy.resize(n);
        return copy;
    }
    static std::optional<std::string> ResourceText(const std::string& path);
    static void ReportResourceError(const std::string& path, const std::string& what);
};

}  // namespace Quorvane
