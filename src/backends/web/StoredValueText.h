#pragma once
// A stored value as the text the browser's storage keeps: its type and then the value ("i:12",
// "f:0.5", "s:text"; bytes that are not UTF-8 as "x:" and hex, since the browser keeps text only),
// so that a value reads back exactly as it was written. Text of any other form, as a damaged or
// foreign entry might hold, reads as nothing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

namespace Quorvane::StoredValueText {

std::string Encode(const StoredValue& value);
std::optional<StoredValue> Decode(std::string_view text);

}  // namespace Quorvane::StoredValueText
