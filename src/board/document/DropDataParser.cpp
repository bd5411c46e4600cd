/*
 * Reads the comma-separated drop_data numbers into DropData by position: six colour weights, the
 * toy-mouse limit, then the toy-mouse weight. Missing or unreadable items count as 0, and faults
 * are reported without stopping, so a DropData always comes back.
 */
#include "board/document/DropDataParser.h"

#include <limits>

#include "board/document/LevelText.h"

namespace Quorvane {
namespace {

constexpr const char* kField = "drop_data";

// The index must be below kDropDataItemCount. The order has to match the positions ParseDropData
// assigns, or messages would name the wrong item.
const char* ItemMeaning(size_t i) {
    static constexpr const char* kMeanings[kDropDataItemCount] = {
        "red weight",  "yellow weight", "green weight",          "cyan weight",
        "blue weight", "purple weight", "toy mice on the board", "toy-mouse weight"};
    return kMeanings[i];
}

void Report(DocumentProblems* problems, int32_t index, std::string message) {
    if (!problems) return;
    problems->Report({kField, index >= 0 ? "item" : "", index, -1, -1, std::move(message)});
}

void Warn(DocumentProblems* problems, int32_t index, std::string message) {
    if (!problems) return;
    problems->Warn({kField, "item", index, -1, -1, std::move(message)});
}

}  // namespace

DropData ParseDropData(std::string_view text, DocumentProblems* problems) {
    DropData data;
    const auto items = LevelText::Split(text, ',');
    if (text.empty()) {
        Report(problems, -1, "missing or empty; eight numbers are needed");
    } else if (items.size() < kDropDataItemCount) {
        Report(problems, -1,
               std::to_string(items.size()) + " items, at least " + std::to_string(kDropDataItemCount) +
                   " are needed (six colour weights, toy mice on the board, toy-mouse weight)");
    }

    // Kept in 64 bits because seven weights near the 32-bit limit would overflow a smaller sum.
    // The toy-mouse limit is no weight and stays out, as do negative values, which would otherwise
    // hide an oversized total.
    int64_t weightSum = 0;
    for (size_t i = 0; i < items.size() && i < kDropDataItemCount; ++i) {
        const auto number = LevelText::ParseNumber(items[i]);
        if (!number) {
            if (problems)
                Warn(problems, static_cast<int32_t>(i),
                     std::string(ItemMeaning(i)) + " " + LevelText::Quote(items[i]) + " is not a number; read as 0");
        } else if (*number < 0 && problems) {
            // The negative number is reported but still stored below.
            Report(problems, static_cast<int32_t>(i),
                   std::string(ItemMeaning(i)) + " " + std::to_string(*number) + " is negative");
        }
        const int32_t value = number.value_or(0);
        // Items 0 to 5 are colour weights, item 6 is the limit and item 7 the toy-mouse weight.
        if (i < kColorChipCount) {
            data.dropChipProb[i] = value;
        } else if (i == kColorChipCount) {
            data.maxCountToyMouseOnBoard = value;
        } else {
            data.dropToyMouseProb = value;
        }
        // The toy-mouse draw walks all seven weights, so their sum must fit a draw.
        if (i != kColorChipCount && value > 0) weightSum += value;
    }
    // Two weights of 2000000000 each fit 32 bits, but their sum of 4000000000 does not and is
    // reported here.
    if (weightSum > std::numeric_limits<int32_t>::max()) {
        Report(problems, -1,
               "the weights add up to " + std::to_string(weightSum) + ", more than a draw can hold");
    }
    return data;
}

}  // namespace Quorvane
