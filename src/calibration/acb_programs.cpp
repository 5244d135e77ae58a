// The auto-calibration program table and the timings a run takes from it.

#include "calibration/acb_programs.h"

#include "link/config_class.h"

#include <algorithm>

namespace {

// Indexed by the row from ACB_Cylinder_Row, so the null entry stands for unsupported cylinder
// counts. A '+' separates steps: "14+25+36" gives a six-cylinder engine three steps of two
// cylinders.
#define ACB_GROUPS_PLUS {nullptr, "1+2", "1+2+3", "1+2+3+4", "1+2+3+4+5", "14+25+36", "15+26+37+48"}
#define ACB_GROUPS_RUN {nullptr, "12", "123", "1234", "12345", "123456", "12345678"}

// Rows follow ACB_Cylinder_Row and columns are step numbers from 1; row 0 and column 0 are
// placeholders. Values are seconds, which ACB_Steps_Load multiplies by 1000. The row for three
// cylinders, {0, 2, 4, 8}, gives 2, 4 and 8 seconds to the steps of "1+2+3".
constexpr ACB_Step_Table Progressive_Steps = {{{},
                                               {0, 2, 8},
                                               {0, 2, 4, 8},
                                               {0, 2, 3, 4, 8},
                                               {0, 2, 3, 4, 4, 8},
                                               {0, 2, 4, 8, 8, 8, 8},
                                               {0, 2, 4, 4, 8, 8, 8}}};
constexpr ACB_Step_Table Progressive_Compare = {{{},
                                                 {0, 300, 150},
                                                 {0, 300, 200, 150},
                                                 {0, 300, 300, 200, 150},
                                                 {0, 300, 300, 200, 200, 150},
                                                 {0, 300, 200, 150, 150, 150, 150},
                                                 {0, 300, 200, 200, 150, 150, 150}}};
constexpr ACB_Step_Table Offset_Steps = {{{},
                                          {0, 2, 10},
                                          {0, 2, 2, 10},
                                          {0, 2, 2, 2, 10},
                                          {0, 2, 2, 2, 2, 10},
                                          {0, 2, 2, 10, 10, 10, 10},
                                          {0, 2, 2, 2, 2, 2, 10}}};
constexpr ACB_Step_Table Offset_Compare = {{{},
                                            {0, 100, 50},
                                            {0, 100, 100, 50},
                                            {0, 100, 100, 100, 50},
                                            {0, 100, 100, 100, 100, 50},
                                            {0, 100, 100, 50, 50, 50, 50},
                                            {0, 100, 100, 100, 50, 50, 50}}};
// Fills column 1 of the six cylinder rows and leaves the rest zero, which suits the group texts
// without '+', where the cylinders go in one step.
constexpr ACB_Step_Table One_Step(std::int32_t v)
{
    ACB_Step_Table t{};
    for (int row = 1; row <= 6; ++row)
        t[row][1] = v;
    return t;
}

// Entry 0 is a filler that keeps indexes 1-based, leaving 0 free to mean "not found". The order
// matters: ACB_Script_Find turns a position in the display names into an index here, so both lists
// must be reordered together.
const std::array<ACB_SCR_Record, 7> Table = {{
    {"", {}, {}, {}, {}},
    {"Progressive", ACB_GROUPS_PLUS, Progressive_Steps, Progressive_Steps, Progressive_Compare},
    {"Only OFFSET calibration", ACB_GROUPS_PLUS, Offset_Steps, Offset_Steps, Offset_Compare},
    {"Fast calibration", ACB_GROUPS_PLUS, Progressive_Steps, Progressive_Steps, Progressive_Compare},
    {"High R.P.M. calibration", ACB_GROUPS_RUN, One_Step(10), One_Step(10), One_Step(100)},
    {"Innovational", ACB_GROUPS_RUN, One_Step(10), One_Step(10), One_Step(0)},
    {"ANOTHER", ACB_GROUPS_PLUS, Progressive_Steps, Progressive_Steps, Progressive_Compare},
}};

} // namespace

// An index out of range falls back to entry 1, so callers get a usable record even for the 0 of a
// failed lookup.
const ACB_SCR_Record &ACB_SCR_Table(int index)
{
    return Table[index >= 1 && index <= ACB_SCR_Count ? index : 1];
}

// The match is exact and case-sensitive, unlike the display name search in ACB_Script_Find. An
// unknown key gives 0.
int ACB_SCR_Index_Of_Key(const QString &key)
{
    for (int i = 1; i <= ACB_SCR_Count; ++i)
        if (key == QLatin1String(Table[i].Key))
            return i;
    return 0;
}

// Maps 2..6 cylinders to rows 1..5, and both 7 and 8 to row 6. Any other count gives 0, which
// callers must treat as "no data".
int ACB_Cylinder_Row(int inject_num)
{
    if (inject_num >= 2 && inject_num <= 6)
        return inject_num - 1;
    if (inject_num == 7 || inject_num == 8)
        return 6;
    return 0;
}

QString ACB_Default_Group(int index, int inject_num)
{
    const int row = ACB_Cylinder_Row(inject_num);
    if (row == 0)
        return {};
    return QLatin1String(ACB_SCR_Table(index).Groups[row]);
}

// Seven cylinders get an empty key here, although ACB_Cylinder_Row does give them a row.
QString ACB_Group_Key(int inject_num)
{
    switch (inject_num) {
    case 2: case 3: case 4: case 5: case 6: case 8:
        return QStringLiteral("ACB_Script_") + QString::number(inject_num);
    default:
        return {};
    }
}

// Returns the 1-based table index of the first match, or 0. The loop bound copes with a list
// shorter than the table.
int ACB_Script_Find(const QStringList &display_names, const QString &name)
{
    for (int i = 0; i < std::min<int>(ACB_SCR_Count, display_names.size()); ++i)
        if (display_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Resolves the wanted name to a table index and the text to show. An unknown name shows the stored
// type and leaves Index at its default; a disabled type gives way to another enabled one.
ACB_Type_Choice ACB_Type_Choose(const QStringList &display_names, const std::array<bool, 6> &enabled,
                                const QString &name, const QString &box_text, const QString &stored_key,
                                bool valvetronic_on, Config_Class &config)
{
    ACB_Type_Choice choice;
    const int stored = ACB_SCR_Index_Of_Key(stored_key);
    const QString stored_name = stored > 0 && stored <= display_names.size() ? display_names[stored - 1] : stored_key;
    QString wanted = name;
    // The box still shows Valvetronic after the option went off: the influence values are written
    // to config and the stored type replaces the passed name. These writes stay even if the lookup
    // below fails.
    if (box_text == QLatin1String("Valvetronic") && !valvetronic_on) {
        config.Infl_DiffPress_B = 10;
        config.Infl_DiffPress_S = 10;
        config.Infl_Turbo = -22;
        choice.Switched_Back = true;
        wanted = stored_name;
    }
    const int row = ACB_Script_Find(display_names, wanted);
    if (row == 0) {
        choice.Shown = stored_name;
        return choice;
    }
    if (enabled[row - 1]) {
        // With Valvetronic on, any enabled type resolves to table entry 1, whichever row was
        // found.
        choice.Index = valvetronic_on ? 1 : row;
        choice.Shown = valvetronic_on ? QStringLiteral("Valvetronic") : display_names[row - 1];
        return choice;
    }
    // Searches downwards, so the highest enabled type wins: with types 1 and 3 enabled and 2
    // wanted, the choice is 3. With none enabled, Index and Shown keep their defaults.
    for (int i = ACB_SCR_Count; i >= 1; --i)
        if (enabled[i - 1] && i <= display_names.size()) {
            choice.Index = i;
            choice.Shown = display_names[i - 1];
            break;
        }
    return choice;
}

// For "ANOTHER" the user's group text and step values are kept, and the default group is filled in
// only when the text is empty. Other types have both overwritten from the table, an unknown key
// counting as entry 1.
void ACB_Steps_Load(Settings_Class &s, int inject_num, std::int32_t press_coll_average)
{
    const bool another = s.ACB_SCR_Type == QLatin1String("ANOTHER");
    const int index = std::max(1, ACB_SCR_Index_Of_Key(s.ACB_SCR_Type));
    if (!another || s.ACB_Script.isEmpty())
        s.ACB_Script = ACB_Default_Group(index, inject_num);
    if (another)
        return;
    const int row = ACB_Cylinder_Row(inject_num);
    const ACB_SCR_Record &r = ACB_SCR_Table(index);
    for (int n = 1; n <= 6; ++n) {
        ACB_Step_Record &step = s.ACB_Steps[n];
        // Row 0 means an unsupported cylinder count and zeroes the step, so values from an earlier
        // type do not linger.
        step.Pause = row ? r.Pause[row][n] * 1000 : 0;
        step.Stabil = row ? r.Stabil[row][n] * 1000 : 0;
        step.Compar = row ? r.Compare[row][n] : 0;
        if (s.ACB_Load && press_coll_average != 0)
            step.Compar /= press_coll_average;
    }
}

// Converts milliseconds to count-down ticks by integer division. With delays of 40 and 10 a tick
// is 50 ms, so Wait is 10, Second 20, End 40 and a 2000 ms pause 40 ticks.
ACB_Ticks_Record ACB_Timing_Compute(std::int32_t delay_answer, std::int32_t delay_offset,
                                    const std::array<ACB_Step_Record, 7> &steps)
{
    ACB_Ticks_Record t;
    // The minimum of 1 keeps the divisions below from dividing by zero.
    t.Tick_Ms = std::max<std::int32_t>(1, delay_answer + delay_offset);
    // Slow links would round short waits down to almost nothing: at 400 ms per tick, 500 / 400
    // gives 1, which is raised to 3. Steps with a zero pause also get 3 ticks.
    const auto at_least_3 = [](std::int32_t v) { return std::max<std::int32_t>(3, v); };
    t.Wait = at_least_3(500 / t.Tick_Ms);
    t.Second = at_least_3(1000 / t.Tick_Ms);
    t.End = at_least_3(2000 / t.Tick_Ms);
    for (int n = 1; n <= 6; ++n) {
        t.Steps[n].Pause = at_least_3(steps[n].Pause / t.Tick_Ms);
        t.Steps[n].Stabil = at_least_3(steps[n].Stabil / t.Tick_Ms);
        t.Steps[n].Compare = steps[n].Compar / t.Tick_Ms;
    }
    return t;
}

// The values are matched to the record by position, so this order must follow the field order of
// ACB_Factors_Record; ACB_Factors_Put writes them back by name.
ACB_Factors_Record ACB_Factors_Take(const Config_Class &config)
{
    return {config.Infl_DiffPress_S, config.Infl_DiffPress_B, config.Infl_TempGas_S, config.Infl_TempGas_B,
            config.Infl_Power};
}

void ACB_Factors_Put(Config_Class &config, const ACB_Factors_Record &saved)
{
    config.Infl_DiffPress_S = saved.DiffPress_S;
    config.Infl_DiffPress_B = saved.DiffPress_B;
    config.Infl_TempGas_S = saved.TempGas_S;
    config.Infl_TempGas_B = saved.TempGas_B;
    config.Infl_Power = saved.Power;
}

// Decides which input buttons stay usable while a group text is typed. Empty text returns the
// record's defaults.
ACB_Script_Check_Record ACB_Set_Script_Check(const QString &text, int digit, int inject_num)
{
    ACB_Script_Check_Record r;
    if (text.isEmpty())
        return r;
    // A cylinder digit may occur once in the whole text, so its button goes off when it is already
    // there.
    r.Symbol_Enabled = !text.contains(QChar('0' + std::clamp(digit, 0, 9)));
    bool missing = false;
    // Cylinders are single characters, hence the limit of 9.
    for (int c = 1; c <= std::min(inject_num, 9); ++c)
        missing = missing || !text.contains(QChar('0' + c));
    // A further step needs a cylinder still unused and no '+' already waiting: with four cylinders
    // "1+2" allows a '+', while "1+2+" does not.
    r.Plius_Enabled = missing && !text.endsWith(QLatin1Char('+'));
    r.Steps = ACB_Group_Steps(text);
    r.Steps_Shown = !r.Steps.empty();
    // An unfinished trailing '+' is dropped from the stored text, so "1+2+" is stored as "1+2".
    r.Stored = text.endsWith(QLatin1Char('+')) ? text.chopped(1) : text;
    // Step records run from 1 to 6, so at six steps all three inputs are switched off, overriding
    // the results above.
    if (r.Steps.size() >= 6)
        r.Symbol_Enabled = r.Plius_Enabled = r.Digit_Enabled = false;
    return r;
}
