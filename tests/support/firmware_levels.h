#pragma once
// The firmware versions a generated check runs on, found from the program's own switches rather than
// listed by hand: every version the identification takes (families 1, 3, 5, 6 and 8, levels 60 to 99)
// is identified as the link identifies it, and the versions whose parameter lists (the block, each
// parameter's follow-ups), wire forms, byte order, cylinder counts, factor form and curve blocks are
// all the same form one class. A check runs one version of each class: drawn from the class by the
// seed, so that another seed (ORVIX_ROUND_TRIP_SEED) runs other versions of the same classes, and
// every list and form the program builds is walked whatever the seed.
#include "core/globals.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"

#include <QtGlobal>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace firmware_levels {

// The firmware date the checks identify with (every date-gated switch of its level on).
inline const char *Date() { return "2020.01.01"; }

// The seed that draws the versions: ORVIX_ROUND_TRIP_SEED when given, else a fixed one.
inline quint32 Draw_Seed()
{
    if (const char *text = std::getenv("ORVIX_ROUND_TRIP_SEED"))
        return quint32(std::strtoul(text, nullptr, 0));
    return 0x72u;
}

// Every version the identification tells a level of: the variant family from 1.60, the others
// from x.60 (below, no parameter list is built).
inline std::vector<int> Versions_Identified()
{
    std::vector<int> out;
    for (const int family : {1, 3, 5, 6, 8})
        for (int level = 60; level <= 99; ++level)
            out.push_back(family * 100 + level);
    return out;
}

// What the program builds for a version, as text: the identification's switches, the block's list,
// the follow-ups of every parameter and the wire kind of each. Identifies the version (the
// firmware record and the date are left as the identification leaves them).
inline std::string Switches_Of(int version)
{
    FW_Ident = FW_Ident_Class{};
    FW_Ident.FW_Version_Number = version;
    Config_Object.Program_Date = QString::fromLatin1(Date());
    FW_Family_Set(version);
    FW_Ident.FW_Variant_Flag = version >= 160 && version <= 199;
    FW_Ident_Switches_Set();
    std::string s;
    const auto add = [&s](int n) { s += std::to_string(n) + ' '; };
    add(FW_Ident.FW_Byte_Order_Flag);
    add(FW_Ident.FW_Variant_Flag);
    add(FW_Ident.FW_Cylinders_Min);
    add(FW_Ident.FW_Cylinders_Max);
    add(FW_Ident.FW_Factor_Direct_Flag);
    add(FW_Ident.FW_DIC_Power_Flag);
    add(FW_Pet_RPM_Points_Carried());
    add(FW_Level_86());   // the fifth curve's block
    add(FW_Level_87());
    s += "| ";
    const Param_ID_List_Class kept = Param_ID_List;
    Param_List_Build();
    for (int i = 1; i <= Param_ID_List.Count; ++i)
        add(Param_ID_List.Ids[i]);
    Param_ID_List = kept;
    for (int id = 65; id <= 182; ++id) {
        if (!Param_ID_Exists(id))
            continue;
        s += "| ";
        add(int(Param_Wire_Kind(id)));
        // (The follow-ups of 65 and 159 follow the pages, not the level: the pages are not asked.)
        if (id == 65 || id == 159)
            continue;
        for (const quint8 f : Param_Followup_Ids(id))
            add(f);
    }
    return s;
}

// The cylinder counts a version takes (its cylinder edit's ends), as the identification sets them;
// the firmware record and the date are left as they were.
inline std::pair<int, int> Cylinders_Of(int version)
{
    const FW_Ident_Class ident = FW_Ident;
    const QString date = Config_Object.Program_Date;
    Switches_Of(version);
    const std::pair<int, int> ends{FW_Ident.FW_Cylinders_Min, FW_Ident.FW_Cylinders_Max};
    FW_Ident = ident;
    Config_Object.Program_Date = date;
    return ends;
}

// The classes of versions the program tells apart, each its versions in rising order, in the order
// of their lowest version. Leaves no version identified.
inline const std::vector<std::vector<int>> &Classes()
{
    static const std::vector<std::vector<int>> classes = [] {
        const FW_Ident_Class ident = FW_Ident;
        const QString date = Config_Object.Program_Date;
        std::map<std::string, std::size_t> index;
        std::vector<std::vector<int>> out;
        for (const int v : Versions_Identified()) {
            const std::string s = Switches_Of(v);
            const auto [at, fresh] = index.emplace(s, out.size());
            if (fresh)
                out.emplace_back();
            out[at->second].push_back(v);
        }
        FW_Ident = ident;
        Config_Object.Program_Date = date;
        return out;
    }();
    return classes;
}

// One version of each class, drawn by the seed (the same seed, the same versions).
inline std::vector<int> Versions(quint32 seed = Draw_Seed())
{
    std::vector<int> out;
    quint32 x = seed * 2654435761u + 0x9E37u;
    for (const std::vector<int> &c : Classes()) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out.push_back(c[x % c.size()]);
    }
    return out;
}

// The family groups a check is split into, so that its parts run side by side: the variant family
// (1), the small family (3), the big family of up to four cylinders (5) and the other big ones (6, 8).
inline const std::vector<int> &Family_Groups()
{
    static const std::vector<int> groups = {1, 3, 5, 6};
    return groups;
}

// The drawn versions of a family group.
inline std::vector<int> Versions_Of(int group, quint32 seed = Draw_Seed())
{
    std::vector<int> out;
    for (const int v : Versions(seed)) {
        const int family = v / 100 == 8 ? 6 : v / 100;
        if (family == group)
            out.push_back(v);
    }
    return out;
}

} // namespace firmware_levels
