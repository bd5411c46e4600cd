/*
 * Turns a player record into JSON text and back. One table, kIntFields, pairs each whole-number
 * field with its key and range; reading and the range check before storing both walk it, so the
 * two cannot disagree. Reading collects problems and keeps going: fields start at their defaults
 * and are overwritten once the stored value passes.
 */
#include "shell/UserData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Assert.h"

namespace Quorvane {
namespace {

using Json = nlohmann::ordered_json;

// Both bounds are inclusive and 64-bit, so a value beyond int32_t can be compared before it is
// narrowed into the field.
struct IntField {
    const char* key;
    int32_t UserData::*field;
    int64_t low, high;  // the values a record can hold
};

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// A new whole-number field needs a row here and also its own line in ToJson and operator==, which
// don't use this table.
const IntField kIntFields[] = {
    {"gid", &UserData::gid, 1, UserData::LEVEL_COUNT},
    {"maxGid", &UserData::maxGid, 1, kIntMax},
    {"carid", &UserData::carid, 1, kIntMax},
    {"carstep", &UserData::carstep, 1, UserData::CAR_STEPS + 1},
    {"charid", &UserData::charid, 1, kIntMax},
    {"coin", &UserData::coin, 0, kIntMax},
};

void ReadString(const Json& json, const char* key, std::string& out, std::vector<std::string>& problems) {
    auto it = json.find(key);
    if (it == json.end())
        problems.push_back(std::string(key) + " is missing");
    else if (!it->is_string())
        problems.push_back(std::string(key) + " is not a text");
    else
        out = it->get<std::string>();
}

}  // namespace

bool UserData::HoldsRecordRanges() const {
    for (const IntField& f : kIntFields) {
        const int64_t value = this->*f.field;
        if (value < f.low || value > f.high) return false;
    }
    return true;
}

std::string UserData::ToJson() const {
    // A value out of range would be refused on the next read: coin at -1 would come back as the
    // default 30.
    QUORVANE_ASSERT(HoldsRecordRanges(), "the player's record stays within the ranges a stored record holds");
    Json json;
    json["uid"] = uid;
    json["gid"] = gid;
    json["maxGid"] = maxGid;
    json["carid"] = carid;
    json["carstep"] = carstep;
    json["charid"] = charid;
    json["coin"] = coin;
    json["name"] = name;
    if (!tutorials.empty()) json["tutorials"] = tutorials;
    return json.dump();
}

bool UserData::operator==(const UserData& o) const {
    return uid == o.uid && gid == o.gid && maxGid == o.maxGid && carid == o.carid && carstep == o.carstep &&
           charid == o.charid && coin == o.coin && name == o.name && tutorials == o.tutorials;
}

bool UserData::SawTutorial(std::string_view page) const {
    for (const std::string& seen : tutorials)
        if (seen == page) return true;
    return false;
}

UserDataRead ReadUserData(std::string_view storedText) {
    UserDataRead read;
    // The false argument makes malformed text yield a discarded value instead of an exception; the
    // check below then returns a record of defaults with one problem.
    const Json json = Json::parse(storedText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        read.problems.push_back("the record is not a JSON object");
        return read;
    }
    ReadString(json, "uid", read.user.uid, read.problems);
    for (const IntField& f : kIntFields) {
        auto it = json.find(f.key);
        if (it == json.end()) {
            read.problems.push_back(std::string(f.key) + " is missing");
        } else if (!it->is_number_integer()) {
            read.problems.push_back(std::string(f.key) + " is not a whole number");
        } else {
            // Unsigned values above the int32_t maximum become 2147483648, one past the highest
            // bound, so they fail the range test without wrapping in the signed conversion.
            // 3000000000 takes this path, and the message still prints the original number.
            const int64_t value = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(kIntMax)
                                      ? kIntMax + 1
                                      : it->get<int64_t>();
            if (value < f.low || value > f.high)
                read.problems.push_back(std::string(f.key) + " " + it->dump() + " is out of range");
            else
                read.user.*f.field = static_cast<int32_t>(value);
        }
    }
    ReadString(json, "name", read.user.name, read.problems);
    // Optional: a player who has met no page has none.
    if (auto it = json.find("tutorials"); it != json.end()) {
        // The whole list is checked before anything is copied, so one entry that isn't a text
        // leaves tutorials empty, not half filled.
        bool allTexts = it->is_array();
        if (allTexts)
            for (const Json& page : *it) allTexts = allTexts && page.is_string();
        if (!allTexts)
            read.problems.push_back("tutorials is not a list of texts");
        else
            for (const Json& page : *it) read.user.tutorials.push_back(page.get<std::string>());
    }
    return read;
}

}  // namespace Quorvane
