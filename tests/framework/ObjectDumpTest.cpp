/*
 * Pins down, character by character, the text that MakeContext builds from a list of values. The
 * sample types hand their fields to a FieldVisitor, either through a Describe member or through
 * free functions beside the type, and the visitor's output is compared as one string. Indentation,
 * line breaks and the treatment of absent values differ between records, arrays, lists,
 * dictionaries and pairs, so each has its own expectations. The last tests check the two building
 * blocks separately: TypeName for the label and Text for the value.
 */
#include "framework/ObjectDump.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorvane {
namespace {

using ObjectDump::MakeContext;
using ObjectDump::Text;
using ObjectDump::TypeName;

struct C {
    static constexpr const char* TYPE_NAME = "C";
    int a = 3;
    void Describe(FieldVisitor& v) const { v.Field("a", a); }
};

enum class Tint { Red, Blue, Unnamed };
// An empty result means the value has no name, and the dump then falls back to the number:
// Tint::Unnamed is 2 and appears as "Tint=2".
std::string_view QuorvaneEnumName(Tint t) {
    switch (t) {
        case Tint::Red:
            return "Red";
        case Tint::Blue:
            return "Blue";
        default:
            return {};
    }
}
// The parameter is a tag for the type and not a Tint, so the name can be had without a value, as
// for the empty optional in Sparse.
std::string_view QuorvaneTypeName(DumpTag<Tint>) {
    return "Tint";
}

struct Point {
    static constexpr const char* TYPE_NAME = "Point";
    int x = 0;
    int y = 0;
    void Describe(FieldVisitor& v) const {
        v.Field("x", x);
        v.Field("y", y);
    }
};

struct Chip {
    static constexpr const char* TYPE_NAME = "Chip";
    std::string name = "red";
    Tint tint = Tint::Blue;
    Point pos{1, 2};
    float scale = 0.5f;
    bool bBursting = true;
    void Describe(FieldVisitor& v) const {
        v.Field("name", name);
        v.Field("tint", tint);
        v.Field("pos", pos);
        v.Field("scale", scale);
        v.Field("bBursting", bBursting);
    }
};

// A type described from outside, as for one we do not own.
struct Size2 {
    int w = 4;
    int h = 5;
};
// This overload and the name function below are declared after the header's templates, so they are
// found by argument-dependent lookup and must stay in the same namespace as Size2.
void QuorvaneFields(const Size2& s, FieldVisitor& v) {
    v.Field("w", s.w);
    v.Field("h", s.h);
}
std::string_view QuorvaneTypeName(DumpTag<Size2>) {
    return "Size2";
}

// Has neither a TYPE_NAME nor a name function, which makes TypeName take the RTTI route.
template <class T>
struct Box {
    T value{};
};

// Offers ToString but no Describe, so it is dumped as a simple value on one line, "Named=named!",
// without braces.
struct Named {
    static constexpr const char* TYPE_NAME = "Named";
    std::string ToString() const { return "named!"; }
};

TEST(ObjectDump, AClassWithOneIntegerFieldDumpsAsFourLines) {
    EXPECT_EQ(MakeContext({C{}}), "C\n{\n    (Int32)a=3\n}\n");
}

TEST(ObjectDump, NestedRecordsIndentOneLevelPerRecordAndEnumsShowTheirNames) {
    EXPECT_EQ(MakeContext({Chip{}}),
              "Chip\n"
              "{\n"
              "    (String)name=red\n"
              "    (Tint)tint=Blue\n"
              "    (Point)pos\n"
              "    {\n"
              "        (Int32)x=1\n"
              "        (Int32)y=2\n"
              "    }\n"
              "    (Single)scale=0.5\n"
              "    (Boolean)bBursting=True\n"
              "}\n");
    EXPECT_EQ(MakeContext({Size2{}}), "Size2\n{\n    (Int32)w=4\n    (Int32)h=5\n}\n");
}

TEST(ObjectDump, SimpleContextsAreTypeEqualsText) {
    const std::string name = "cat";
    EXPECT_EQ(MakeContext({7, name, "lit", 2.25, Tint::Red, Tint::Unnamed, Named{}}),
              "Int32=7\n"
              "String=cat\n"
              "String=lit\n"
              "Double=2.25\n"
              "Tint=Red\n"
              "Tint=2\n"
              "Named=named!\n");
}

TEST(ObjectDump, AbsentContextsAreReportedByTheirIndex) {
    const int* none = nullptr;
    const std::optional<std::string> empty;
    const char* noText = nullptr;
    const int five = 5;
    // The number is the position in the argument list, counted from 0, so the absent values after
    // C{} start at 1. A null literal, a null pointer, an empty optional and a null C string are
    // reported alike, while &five is followed to its value.
    EXPECT_EQ(MakeContext({C{}, nullptr, none, empty, noText, &five}),
              "C\n{\n    (Int32)a=3\n}\n"
              "parameter[1]이 null입니다\n"
              "parameter[2]이 null입니다\n"
              "parameter[3]이 null입니다\n"
              "parameter[4]이 null입니다\n"
              "Int32=5\n");
}

TEST(ObjectDump, ArraysPutStructuredElementsOneLevelDeeperThanSimpleOnes) {
    const std::array<int, 2> numbers{1, 2};
    EXPECT_EQ(MakeContext({numbers}), "Int32[]\n{\n    (Int32)[0]=1\n    (Int32)[1]=2\n}\n");

    const std::vector<Point> points{{1, 2}, {3, 4}};
    // AsArray makes the vector count as an array, "Point[]" in place of "List`1". Record elements
    // of an array sit at 8 spaces here, where the integers above sit at 4.
    EXPECT_EQ(MakeContext({AsArray(points)}),
              "Point[]\n"
              "{\n"
              "        (Point)[0]\n"
              "        {\n"
              "            (Int32)x=1\n"
              "            (Int32)y=2\n"
              "        }\n"
              "        (Point)[1]\n"
              "        {\n"
              "            (Int32)x=3\n"
              "            (Int32)y=4\n"
              "        }\n"
              "}\n");
}

// Covers three sources of an array field: a wrapped vector, a built-in array and a wrapped
// optional that is empty.
struct Holder {
    static constexpr const char* TYPE_NAME = "Holder";
    std::vector<int> arrScores{7, 8};
    Point cells[1] = {{5, 6}};
    std::optional<std::vector<int>> arrMissing;
    void Describe(FieldVisitor& v) const {
        v.Field("arrScores", AsArray(arrScores));
        v.Field("cells", cells);
        v.Field("arrMissing", AsArray(arrMissing));
    }
};

TEST(ObjectDump, ArrayFieldsShowHeaderAndBracesEvenWhenAbsent) {
    // Inside the field's braces at 4 spaces, the integers stand at 8 and the Point element at 12,
    // the same extra level as in a top-level array. The empty arrMissing keeps its header and an
    // empty pair of braces.
    EXPECT_EQ(MakeContext({Holder{}}),
              "Holder\n"
              "{\n"
              "    (Int32[])arrScores\n"
              "    {\n"
              "        (Int32)[0]=7\n"
              "        (Int32)[1]=8\n"
              "    }\n"
              "    (Point[])cells\n"
              "    {\n"
              "            (Point)[0]\n"
              "            {\n"
              "                (Int32)x=5\n"
              "                (Int32)y=6\n"
              "            }\n"
              "    }\n"
              "    (Int32[])arrMissing\n"
              "    {\n"
              "    }\n"
              "}\n");
}

TEST(ObjectDump, ListsAndDictionariesCarryTheirCountAndKeepElementsAtOneLevel) {
    const std::vector<int> numbers{5, 6};
    EXPECT_EQ(MakeContext({numbers}), "List`1 (Count:2)\n{\n    (Int32)[0]=5\n    (Int32)[1]=6\n}\n");

    const std::vector<Point> points{{1, 2}};
    // In a list a record element stays at 4 spaces, like a simple one; the same Point in an array
    // would be at 8.
    EXPECT_EQ(
        MakeContext({points}),
        "List`1 (Count:1)\n{\n    (Point)[0]\n    {\n        (Int32)x=1\n        (Int32)y=2\n    }\n}\n");

    const std::map<std::string, int> coins{{"b", 2}, {"a", 1}};
    // The brackets hold the key, and the type in front is that of the mapped value, not of the
    // key.
    EXPECT_EQ(MakeContext({coins}), "Dictionary`2 (Count:2)\n{\n    (Int32)[a]=1\n    (Int32)[b]=2\n}\n");

    // An unordered map is listed in key order too.
    const std::unordered_map<int, std::string> names{{3, "c"}, {1, "a"}, {2, "b"}};
    EXPECT_EQ(MakeContext({names}),
              "Dictionary`2 (Count:3)\n{\n    (String)[1]=a\n    (String)[2]=b\n    (String)[3]=c\n}\n");

    const std::vector<int> none;
    EXPECT_EQ(MakeContext({none}), "List`1 (Count:0)\n{\n}\n");
}

// The two absent containers are held in different ways, an optional and a unique_ptr, and both are
// left out. The last field shows that the dump carries on after a skipped one.
struct Inventory {
    static constexpr const char* TYPE_NAME = "Inventory";
    std::vector<std::string> listItems{"hat"};
    std::optional<std::vector<int>> listMissing;
    std::map<int, Point> dicSpots{{9, {1, 1}}};
    std::unique_ptr<std::map<int, int>> dicMissing;
    int after = 1;
    void Describe(FieldVisitor& v) const {
        v.Field("listItems", listItems);
        v.Field("listMissing", listMissing);
        v.Field("dicSpots", dicSpots);
        v.Field("dicMissing", dicMissing);
        v.Field("after", after);
    }
};

TEST(ObjectDump, ListAndDictionaryFieldsUseFieldHeadersAndAbsentOnesAreSkipped) {
    EXPECT_EQ(MakeContext({Inventory{}}),
              "Inventory\n"
              "{\n"
              "    (List`1)listItems (Count:1)\n"
              "    {\n"
              "        (String)[0]=hat\n"
              "    }\n"
              "    (Dictionary`2)dicSpots (Count:1)\n"
              "    {\n"
              "        (Point)[9]\n"
              "        {\n"
              "            (Int32)x=1\n"
              "            (Int32)y=1\n"
              "        }\n"
              "    }\n"
              "    (Int32)after=1\n"
              "}\n");
}

// Each absent member takes a different form. A null string or empty optional leaves nothing after
// the equals sign, a null record pointer gives a header with empty braces, and a null list element
// is written as "=null".
struct Sparse {
    static constexpr const char* TYPE_NAME = "Sparse";
    const char* label = nullptr;
    std::shared_ptr<Point> target;
    std::optional<Tint> tint;
    std::vector<const Point*> listRefs;
    void Describe(FieldVisitor& v) const {
        v.Field("label", label);
        v.Field("target", target);
        v.Field("tint", tint);
        v.Field("listRefs", listRefs);
    }
};

TEST(ObjectDump, AbsentFieldsAndElementsNeverStopTheDump) {
    const Point p{2, 3};
    Sparse s;
    // The null element comes first, so the dump has to get past it to reach p, whose pointer is
    // followed to the fields.
    s.listRefs = {nullptr, &p};
    EXPECT_EQ(MakeContext({s}),
              "Sparse\n"
              "{\n"
              "    (String)label=\n"
              "    (Point)target\n"
              "    {\n"
              "    }\n"
              "    (Tint)tint=\n"
              "    (List`1)listRefs (Count:2)\n"
              "    {\n"
              "        (Point)[0]=null\n"
              "        (Point)[1]\n"
              "        {\n"
              "            (Int32)x=2\n"
              "            (Int32)y=3\n"
              "        }\n"
              "    }\n"
              "}\n");
}

// The second field is there to show where text continues after a pair.
struct WithPair {
    static constexpr const char* TYPE_NAME = "WithPair";
    std::pair<std::string, int> entry{"k", 4};
    int next = 1;
    void Describe(FieldVisitor& v) const {
        v.Field("entry", entry);
        v.Field("next", next);
    }
};

TEST(ObjectDump, OtherGenericValuesAreWrittenWithoutALineBreak) {
    EXPECT_EQ(MakeContext({std::pair<int, int>{1, 2}}), "KeyValuePair`2=[1, 2]");
    // The pair ends without a line break, so the four spaces after "[k, 4]" are the indentation of
    // next, which lands on the same line.
    EXPECT_EQ(MakeContext({WithPair{}}),
              "WithPair\n{\n    (KeyValuePair`2)entry=[k, 4]    (Int32)next=1\n}\n");
}

TEST(ObjectDump, TypeNamesReadAsThePlatformsShortNames) {
    EXPECT_EQ(TypeName<int>(), "Int32");
    EXPECT_EQ(TypeName<long long>(), "Int64");
    EXPECT_EQ(TypeName<unsigned char>(), "Byte");
    EXPECT_EQ(TypeName<float>(), "Single");
    EXPECT_EQ(TypeName<double>(), "Double");
    EXPECT_EQ(TypeName<bool>(), "Boolean");
    EXPECT_EQ(TypeName<std::string>(), "String");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((TypeName<std::array<float, 3>>()), "Single[]");
    EXPECT_EQ(TypeName<ArrayRef<Point>>(), "Point[]");
    EXPECT_EQ(TypeName<std::vector<int>>(), "List`1");
    EXPECT_EQ((TypeName<std::map<int, int>>()), "Dictionary`2");
    // An optional or a pointer is transparent here and takes the name of what it holds or points
    // to.
    EXPECT_EQ(TypeName<std::optional<int>>(), "Int32");
    EXPECT_EQ(TypeName<Point*>(), "Point");
    // Without a name of its own a type is named from RTTI, shortened like the platform's names.
    EXPECT_EQ(TypeName<Box<int>>(), "Box`1");
    EXPECT_EQ((TypeName<std::array<Box<int>, 1>>()), "Box`1[]");
}

TEST(ObjectDump, TextFormsFollowThePlatform) {
    EXPECT_EQ(Text(true), "True");
    EXPECT_EQ(Text(false), "False");
    EXPECT_EQ(Text(0.1f), "0.1");
    EXPECT_EQ(Text(3.0f), "3");
    EXPECT_EQ(Text(-1.25), "-1.25");
    EXPECT_EQ(Text(1e20), "1E+20");
    // Small numbers change to exponent form between these two lines: 0.0001 is still written out,
    // 0.00001 becomes "1E-05" with a two-digit exponent.
    EXPECT_EQ(Text(0.0001), "0.0001");
    EXPECT_EQ(Text(0.00001), "1E-05");
    EXPECT_EQ(Text(123456.0f), "123456");
    // An unsigned char is treated as a number, whereas a plain char is written as its character.
    EXPECT_EQ(Text(static_cast<unsigned char>(200)), "200");
    EXPECT_EQ(Text('x'), "x");
    // A container has no simple text, so its type name takes the place of its contents.
    EXPECT_EQ(Text(std::vector<int>{1}), "List`1");
}

}  // namespace
}  // namespace Quorvane
