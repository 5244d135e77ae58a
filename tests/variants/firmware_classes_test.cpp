// The classes of firmware the generated checks walk (tests/support/firmware_levels.h): their number,
// the dates and models the program builds for otherwise, and the walk's record.
#include "core/globals.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "support/firmware_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

using firmware_levels::Classes;
using firmware_levels::Firmware;

std::string Class_List()
{
    std::ostringstream out;
    for (std::size_t i = 0; i < Classes().size(); ++i)
        out << "\n  " << i << ": " << Classes()[i].front() << " .. " << Classes()[i].back() << " ("
            << Classes()[i].size() << ")";
    return out.str();
}

bool Lists(const Firmware &f, int id)
{
    const firmware_levels::Identification_Kept kept;
    firmware_levels::Identify_Switches(f);
    const Param_ID_List_Class held = Param_ID_List;
    Param_List_Build();
    const bool listed = std::count(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count, quint8(id)) > 0;
    Param_ID_List = held;
    return listed;
}

// The number of classes is fixed here, so that a rule the program gains or loses (a level, a date, a
// model it builds for otherwise) shows: the generated checks then walk one class more or fewer.
// Each class of levels comes under the models KA, KB and KC (the level sensor's DIN1 held) and under
// the others; from level 70 the big family's OBD models (no OBD module) make a third; x.80 comes
// before 2016.11.10, from 2016.11.10 to 2016.11.15 (the power switch without 178) and from
// 2016.11.16; x.84 of the families 3, 5, 6 and 8 before 2019.11.06 (87 bit 2 read as 0) and from it.
TEST(FirmwareClasses, TheProgramTellsApartAFixedNumberOfClasses)
{
    EXPECT_EQ(Classes().size(), 162u) << Class_List();
    std::map<int, int> by_group;
    for (const auto &c : Classes())
        ++by_group[firmware_levels::Group_Of(c.front().version)];
    EXPECT_EQ(by_group, (std::map<int, int>{{1, 30}, {3, 34}, {5, 49}, {6, 49}})) << Class_List();
}

// The dates and the models the program builds for otherwise are classes of their own; firmware it
// builds for alike is one class.
TEST(FirmwareClasses, DatesAndModelsTheProgramBuildsForOtherwiseAreClassesOfTheirOwn)
{
    struct Row {
        const char *what;
        Firmware a, b;
        bool apart;
    };
    const Row rows[] = {
        {"x.80 before 2016.11.10: no power switch", {680, "BVflux6", "2016.11.09"}, {680, "BVflux6", "2016.11.10"}, true},
        {"x.80 dated 2016.11.10-15: the power switch without 178", {680, "BVflux6", "2016.11.15"}, {680, "BVflux6", "2016.11.16"}, true},
        {"x.80 of the small family alike", {380, "BVfluxKC", "2016.11.12"}, {380, "BVfluxKC", "2016.11.16"}, true},
        {"x.80 within 2016.11.10-15", {580, "BVflux4", "2016.11.10"}, {580, "BVflux4", "2016.11.15"}, false},
        {"x.81 takes no date", {681, "BVflux6", "2010.01.01"}, {681, "BVflux6", "2020.01.01"}, false},
        {"x.84 before 2019.11.06: 87 bit 2 read as 0", {684, "BVflux6", "2019.11.05"}, {684, "BVflux6", "2019.11.06"}, true},
        {"x.84 of the small family alike", {384, "BVfluxKC", "2019.11.05"}, {384, "BVfluxKC", "2019.11.06"}, true},
        {"x.85 takes no date", {685, "BVflux6", "2019.11.05"}, {685, "BVflux6", "2019.11.06"}, false},
        {"the big family's OBD models from level 70: no OBD module", {670, "BVflux6OBD", "2020.01.01"}, {670, "BVflux6", "2020.01.01"}, true},
        {"the OBD models alike", {687, "BVflux4OBD", "2020.01.01"}, {687, "BVflux8OBD", "2020.01.01"}, false},
        {"the OBD models below level 70 as the others", {569, "BVflux4OBD", "2020.01.01"}, {569, "BVflux4", "2020.01.01"}, false},
        {"KA, KB and KC hold the level sensor's DIN1", {387, "BVfluxKC", "2020.01.01"}, {387, "BVfluxKD", "2020.01.01"}, true},
        {"the models without rules alike", {387, "BVflux6", "2020.01.01"}, {387, "BVfluxKD", "2020.01.01"}, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const auto a = firmware_levels::Class_Of(r.a), b = firmware_levels::Class_Of(r.b);
        ASSERT_TRUE(a && b) << r.a << ", " << r.b;
        EXPECT_EQ(*a != *b, r.apart) << r.a << " class " << *a << ", " << r.b << " class " << *b;
    }
    // What tells the x.80 dates apart: the power switch from 2016.11.10, 178 from 2016.11.16.
    for (const int v : {180, 380, 580, 680, 880}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(Lists({v, "BVflux6", "2016.11.15"}, 178));
        EXPECT_TRUE(Lists({v, "BVflux6", "2016.11.16"}, 178));
    }
}

// Every firmware of a class is identified as its class, and the drawn firmware (whatever the seed)
// are one of each class, each group's its own.
TEST(FirmwareClasses, EachSeedDrawsOneFirmwareOfEachClass)
{
    std::set<std::string> drawn_texts;
    for (const quint32 seed : {0x72u, 1u, 2u, 0xABCDEFu}) {
        SCOPED_TRACE(seed);
        std::set<std::size_t> classes;
        std::size_t in_groups = 0;
        for (const int group : firmware_levels::Family_Groups())
            for (const Firmware &f : firmware_levels::Versions_Of(group, seed)) {
                ++in_groups;
                const auto c = firmware_levels::Class_Of(f);
                ASSERT_TRUE(c) << f;
                EXPECT_TRUE(std::count(Classes()[*c].begin(), Classes()[*c].end(), f)) << f;
                classes.insert(*c);
                std::ostringstream text;
                text << f;
                drawn_texts.insert(text.str());
            }
        EXPECT_EQ(in_groups, Classes().size());
        EXPECT_EQ(classes.size(), Classes().size());
    }
    EXPECT_GT(drawn_texts.size(), Classes().size()) << "another seed draws other firmware";
}

// The walk's record fails a check that identified a firmware as another class (a date or a name left
// out) or left a class of its group out.
TEST(FirmwareClasses, AWalkThatMissesAClassOrIdentifiesAnotherFails)
{
    const firmware_levels::Identification_Kept kept;
    firmware_levels::Walked().clear();
    const std::vector<Firmware> drawn = firmware_levels::Versions_Of(6);
    ASSERT_GT(drawn.size(), 1u);
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        firmware_levels::Identify_Switches(drawn[i]);
        EXPECT_TRUE(firmware_levels::Identified_As(drawn[i]));
    }
    const ::testing::AssertionResult missed = firmware_levels::Walked_Every_Class(6);
    EXPECT_FALSE(missed);
    std::ostringstream first;
    first << drawn[0];
    EXPECT_NE(std::string(missed.message()).find(std::to_string(*firmware_levels::Class_Of(drawn[0]))), std::string::npos)
        << missed.message();
    firmware_levels::Identify_Switches(drawn[0]);
    EXPECT_TRUE(firmware_levels::Identified_As(drawn[0]));
    EXPECT_TRUE(firmware_levels::Walked_Every_Class(6));
    // 6.80 of 2016.11.12 identified with the date of every switch on.
    const Firmware early{680, "BVflux6", "2016.11.12"};
    firmware_levels::Identify_Switches({680, "BVflux6", firmware_levels::Date()});
    EXPECT_FALSE(firmware_levels::Identified_As(early));
    firmware_levels::Walked().clear();
}

} // namespace
