#pragma once
// The firmware a generated check runs on, found from the program's own switches rather than listed by
// hand: every version the identification takes (families 1, 3, 5, 6 and 8, levels 60 to 99), under
// every firmware name of the model table, at every firmware date the
// program tells apart, is identified as the link identifies it; the firmware for which the program
// builds the same (the identification's switches, the block's list, each parameter's follow-ups, wire
// kinds and the forms a block decoded and encoded again takes, byte order, cylinder counts, factor
// form and curve blocks) form one class. The dates a version is told apart by are found by halving
// the span of dates wherever the program builds otherwise at its two ends, so that a date rule the
// program gains makes classes of its own without a word here. A check runs one firmware of each
// class: drawn from the class by the seed, so that another seed (ORVIX_ROUND_TRIP_SEED) runs other
// firmware of the same classes, and every list and form the program builds is walked whatever the
// seed. A check that walks the classes records each identification (`Identified_As`) and asserts that
// it walked every class of its family group (`Walked_Every_Class`).
#include "core/globals.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"

#include <QDate>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace firmware_levels {

// The firmware date the checks identify with where a version's date changes nothing (every
// date-gated switch of its level on).
inline const char *Date() { return "2020.01.01"; }

// A firmware as the identification gives it: version, firmware name (its model) and date. A version
// alone is identified under "BVflux6" and `Date()`, as the checks picked by hand identify it.
struct Firmware
{
    int version = 0;
    std::string name = "BVflux6";
    std::string date = Date();

    Firmware() = default;
    Firmware(int v) : version(v) {}   // NOLINT: a version alone is a firmware
    Firmware(int v, std::string n, std::string d) : version(v), name(std::move(n)), date(std::move(d)) {}
    operator int() const { return version; }   // NOLINT: the version, where a check asks for it

    bool operator==(const Firmware &o) const { return version == o.version && name == o.name && date == o.date; }
    // Ordered by version, name and date (a pair of firmware too: not by the versions alone).
    auto operator<=>(const Firmware &o) const = default;
    // "6.80"
    std::string Version_Text() const
    {
        const std::string level = std::to_string(version % 100);
        return std::to_string(version / 100) + '.' + (level.size() < 2 ? "0" : "") + level;
    }
    // A name fit for a test's name: v680_BVflux6_20161110.
    std::string Test_Name() const
    {
        std::string d;
        for (const char ch : date)
            if (ch != '.')
                d += ch;
        return "v" + std::to_string(version) + "_" + name + "_" + d;
    }
};

// A firmware and a version: the same version (whatever the name and the date).
inline bool operator==(const Firmware &f, int version) { return f.version == version; }
inline bool operator==(int version, const Firmware &f) { return f.version == version; }
inline std::strong_ordering operator<=>(const Firmware &f, int version) { return f.version <=> version; }

inline std::ostream &operator<<(std::ostream &out, const Firmware &f)
{
    return out << f.Version_Text() << " \"" << f.name << "\" of " << f.date;
}
inline void PrintTo(const Firmware &f, std::ostream *out) { *out << f; }

// The seed that draws the firmware: ORVIX_ROUND_TRIP_SEED when given, else a fixed one.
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

// The firmware names the identification is given: every model of the table. (A name of no model
// leaves the model identified before, as the identification keeps it: no rules of its own.)
inline const std::vector<std::string> &Names_Identified()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const QString &name : FW_Model_Names())
            out.push_back(name.toStdString());
        return out;
    }();
    return names;
}

// The identification's switches of a firmware, as the identification sets them from its version,
// name and date (the firmware record and the date are left as set).
inline void Identify_Switches(const Firmware &f)
{
    FW_Ident = FW_Ident_Class{};
    FW_Ident.FW_Version_Number = f.version;
    Config_Object.Program_Date = QString::fromStdString(f.date);
    FW_Model_Identify(QString::fromStdString(f.name));
    FW_Family_Set(f.version);
    FW_Ident.FW_Variant_Flag = f.version >= 160 && f.version <= 199;
    FW_Ident_Switches_Set();
}

// What the program builds for the firmware identified now, as text: the identification's switches,
// the block's list, the follow-ups and the wire kind of every parameter, and the words a block of
// equal words decoded into a configuration gives encoded again (the forms the firmware's rules give
// the bytes; the temperatures, which read through the sensor tables, left out). Changes nothing.
inline std::string Signature()
{
    std::string s;
    const auto add = [&s](int n) { s += std::to_string(n) + ' '; };
    add(FW_Ident.FW_Byte_Order_Flag);
    add(FW_Ident.FW_Variant_Flag);
    add(FW_Ident.FW_Cylinders_Min);
    add(FW_Ident.FW_Cylinders_Max);
    add(FW_Ident.FW_Factor_Direct_Flag);
    add(FW_Ident.FW_OBD_Module_Flag);
    add(FW_Ident.FW_Diagram_Flag);
    add(FW_Ident.FW_DIC_Power_Flag);
    add(FW_Level_82_Big());
    add(FW_Pet_RPM_Points_Carried());
    add(FW_Level_86());   // the fifth curve's block
    add(FW_Level_87());
    s += "| ";
    const Param_ID_List_Class kept = Param_ID_List;
    Param_List_Build();
    const std::vector<int> list(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
    Param_ID_List = kept;
    for (const int id : list)
        add(id);
    for (int id = 65; id <= 182; ++id) {
        if (!Param_ID_Exists(id))
            continue;
        s += "| ";
        add(int(Param_Wire_Kind(id)));
        // (The follow-ups of 65 and 159 follow the pages, not the firmware: the pages are not asked.)
        if (id == 65 || id == 159)
            continue;
        for (const quint8 f : Param_Followup_Ids(id))
            add(f);
    }
    const auto temperature = [](int id) {
        return id == 65 || id == 91 || id == 149 || id == 156 || id == 158 || id == 173;
    };
    for (const quint16 w : {quint16(0x0000), quint16(0xFFFF), quint16(0x5AA5)}) {
        s += "| ";
        Config_Class c;
        for (const int id : list)
            if (!temperature(id))
                Param_Decode_Bytes_Into(c, id, quint8(w >> 8), quint8(w & 0xFF));
        for (const int id : list) {
            quint8 b1 = 0, b2 = 0;
            if (!temperature(id) && Param_Encode_Bytes_Of(c, id, b1, b2))
                add(b1 << 8 | b2);
        }
    }
    return s;
}

// The firmware record and date kept over a walk of the identifications, set back at its end.
class Identification_Kept
{
public:
    Identification_Kept() : ident_(FW_Ident), date_(Config_Object.Program_Date) {}
    ~Identification_Kept()
    {
        FW_Ident = ident_;
        Config_Object.Program_Date = date_;
    }
    Identification_Kept(const Identification_Kept &) = delete;
    Identification_Kept &operator=(const Identification_Kept &) = delete;

private:
    FW_Ident_Class ident_;
    QString date_;
};

// What the program builds for a firmware (the identification set back afterwards).
inline std::string Signature_Of(const Firmware &f)
{
    const Identification_Kept kept;
    Identify_Switches(f);
    return Signature();
}

// The cylinder counts a version takes (its cylinder edit's ends), as the identification sets them;
// the firmware record and the date are left as they were.
inline std::pair<int, int> Cylinders_Of(int version)
{
    const Identification_Kept kept;
    Identify_Switches(Firmware(version));
    return {FW_Ident.FW_Cylinders_Min, FW_Ident.FW_Cylinders_Max};
}

// The smallest cylinder count two versions both take, or none where their ranges do not meet.
inline std::optional<int> Cylinders_Both(int one, int other)
{
    const auto [one_lo, one_hi] = Cylinders_Of(one);
    const auto [other_lo, other_hi] = Cylinders_Of(other);
    const int count = std::max(one_lo, other_lo);
    if (count > std::min(one_hi, other_hi))
        return std::nullopt;
    return count;
}

// The dates a version under a name is told apart by: the first day of each span of dates over which
// the program builds alike, found by halving from the two ends of the span of dates a firmware may
// carry; each with the day before it, and `Date()`, in rising order.
inline std::vector<std::string> Dates_Told_Apart(int version, const std::string &name)
{
    const auto text = [](const QDate &d) { return d.toString(QStringLiteral("yyyy.MM.dd")).toStdString(); };
    const auto at = [&](const QDate &d) {
        Identify_Switches(Firmware(version, name, text(d)));
        return Signature();
    };
    std::vector<QDate> firsts;
    const std::function<void(QDate, const std::string &, QDate, const std::string &)> split =
        [&](QDate a, const std::string &sa, QDate b, const std::string &sb) {
            if (a.daysTo(b) <= 1) {
                firsts.push_back(b);
                return;
            }
            const QDate m = a.addDays(a.daysTo(b) / 2);
            const std::string sm = at(m);
            if (sm != sa)
                split(a, sa, m, sm);
            if (sm != sb)
                split(m, sm, b, sb);
        };
    const QDate first(1990, 1, 1), last(2099, 12, 31);
    const std::string s_first = at(first), s_last = at(last);
    std::set<std::string> dates = {Date()};
    if (s_first != s_last)
        split(first, s_first, last, s_last);
    for (const QDate &d : firsts) {
        dates.insert(text(d.addDays(-1)));
        dates.insert(text(d));
    }
    return {dates.begin(), dates.end()};
}

// The classes of firmware the program tells apart, each its firmware in rising order (version, then
// name, then date), in the order of their lowest version; and the class of each build's text.
struct Class_Table_Class
{
    std::vector<std::vector<Firmware>> classes;
    std::map<std::string, std::size_t> of_signature;
};

inline const Class_Table_Class &Class_Table()
{
    static const Class_Table_Class table = [] {
        const Identification_Kept kept;
        Class_Table_Class out;
        for (const int v : Versions_Identified())
            for (const std::string &name : Names_Identified())
                for (const std::string &date : Dates_Told_Apart(v, name)) {
                    const Firmware f(v, name, date);
                    Identify_Switches(f);
                    const auto [at, fresh] = out.of_signature.emplace(Signature(), out.classes.size());
                    if (fresh)
                        out.classes.emplace_back();
                    out.classes[at->second].push_back(f);
                }
        for (std::vector<Firmware> &c : out.classes)
            std::sort(c.begin(), c.end());
        return out;
    }();
    return table;
}

inline const std::vector<std::vector<Firmware>> &Classes() { return Class_Table().classes; }

// The class of a firmware (its place in Classes()).
inline std::optional<std::size_t> Class_Of(const Firmware &f)
{
    const auto at = Class_Table().of_signature.find(Signature_Of(f));
    if (at == Class_Table().of_signature.end())
        return std::nullopt;
    return at->second;
}

// The family group of a version: the variant family (1), the small family (3), the big family of up
// to four cylinders (5) and the other big ones (6, 8).
inline int Group_Of(int version)
{
    return version / 100 == 8 ? 6 : version / 100;
}

// One firmware of each class, drawn by the seed (the same seed, the same firmware).
inline std::vector<Firmware> Versions(quint32 seed = Draw_Seed())
{
    std::vector<Firmware> out;
    quint32 x = seed * 2654435761u + 0x9E37u;
    for (const std::vector<Firmware> &c : Classes()) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out.push_back(c[x % c.size()]);
    }
    return out;
}

// The family groups a check is split into, so that its parts run side by side.
inline const std::vector<int> &Family_Groups()
{
    static const std::vector<int> groups = {1, 3, 5, 6};
    return groups;
}

// The drawn firmware of a family group.
inline std::vector<Firmware> Versions_Of(int group, quint32 seed = Draw_Seed())
{
    std::vector<Firmware> out;
    for (const Firmware &f : Versions(seed))
        if (Group_Of(f.version) == group)
            out.push_back(f);
    return out;
}

// The drawn firmware of a family group in parts, so that a long check runs its parts side by side:
// the `part`th of every `parts` of them.
inline std::vector<Firmware> Versions_Of(int group, int part, int parts, quint32 seed = Draw_Seed())
{
    std::vector<Firmware> out;
    const std::vector<Firmware> all = Versions_Of(group, seed);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (int(i % std::size_t(parts)) == part)
            out.push_back(all[i]);
    return out;
}

// ---- The walk of the classes -------------------------------------------------------------------

// The classes identified since the record was last cleared.
inline std::set<std::size_t> &Walked()
{
    static std::set<std::size_t> walked;
    return walked;
}

// The identification in force is the firmware's class (the identification of `f` was walked); it is
// recorded as walked.
inline ::testing::AssertionResult Identified_As(const Firmware &f)
{
    const auto want = Class_Of(f);
    const auto at = Class_Table().of_signature.find(Signature());
    if (at == Class_Table().of_signature.end())
        return ::testing::AssertionFailure() << "what the program builds for " << f << " as identified is of no class";
    Walked().insert(at->second);
    if (!want || *want != at->second)
        return ::testing::AssertionFailure() << f << " identified as the class of " << Classes()[at->second].front()
                                             << " (" << at->second << ")";
    return ::testing::AssertionSuccess();
}

// Every class of the family group (or of the firmware drawn of it) was identified since the record was
// last cleared.
inline ::testing::AssertionResult Walked_Every_Class(int group, const std::vector<Firmware> &drawn = {})
{
    std::set<std::size_t> due;
    for (const Firmware &f : drawn)
        if (const auto c = Class_Of(f))
            due.insert(*c);
    std::string missing;
    for (std::size_t i = 0; i < Classes().size(); ++i)
        if (Group_Of(Classes()[i].front().version) == group && (drawn.empty() || due.count(i)) && !Walked().count(i)) {
            std::ostringstream one;
            one << "\n  class " << i << " (" << Classes()[i].front() << ", " << Classes()[i].size() << " firmware)";
            missing += one.str();
        }
    if (!missing.empty())
        return ::testing::AssertionFailure() << "classes of group " << group << " not walked:" << missing;
    return ::testing::AssertionSuccess();
}

} // namespace firmware_levels
