// The innovational auto-calibration without windows: its stage tables, its two scripts word for
// word, the line it computes and lays on the curve, the offset steps and their convergence, the
// stages, the vacuum pause and the end of a run.
#include "calibration/acb_innov.h"
#include "calibration/form_dc.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Records what the run shows and lets a test set the live values.
class Recording_Host : public ACB_Innov_Host
{
public:
    std::int32_t Petrol = 0, Gas = 0, Coll = 0;
    // The slot is the number passed to Held_Petrol. A single non-zero value, here in slot 1, is
    // enough for Petrol_Seen to succeed.
    std::array<std::int32_t, 5> Held{0, 1000, 0, 0, 0};
    bool Running = false;
    std::int32_t Count = 0;
    // Every started count-down is kept rather than just the last, so a test can prove that a pause
    // starts one and does not restart it on later checks.
    std::vector<std::int32_t> Countdowns;
    int Stops = 0;
    std::vector<int> Queued;
    std::map<std::string, QString> Labels;
    QString Monitor, Prompt;
    int Lit = -1, Finished = 0, Colour = -1;
    std::int32_t Gauge_Max = 0, Gauge_Progress = 0;

    // The prompt number stays visible in the text, so P45 on the monitor proves that prompt 45 was
    // asked for, independent of any language file.
    QString Prompt_Text(int n) override { return QStringLiteral("P") + QString::number(n); }
    std::int32_t Petrol_Smooth() override { return Petrol; }
    std::int32_t Gas_Smooth() override { return Gas; }
    std::int32_t Press_Coll() override { return Coll; }
    std::int32_t Held_Petrol(int c) override { return Held[std::size_t(c)]; }
    // The values are constant, so the mean over any number of samples equals them, and what
    // Load_Sample_Store does to them afterwards can be read off directly.
    std::array<std::int32_t, 4> Load_Values() override { return {50, 301, 655, 1380}; }
    void Monitor_Message(const QString &t) override { Monitor = t; }
    void Label_Set(const char *name, const QString &t) override { Labels[name] = t; }
    void Steps_Lit(int n) override { Lit = n; }
    void Gauge_Show(std::int32_t max, std::int32_t progress) override
    {
        Gauge_Max = max;
        Gauge_Progress = progress;
    }
    void Prompt_Show(const QString &t) override { Prompt = t; }
    void Prompt_Color(int kind) override { Colour = kind; }
    bool Counter_Running() override { return Running; }
    std::int32_t Counter() override { return Count; }
    void Counter_Start_Down(std::int32_t ms) override
    {
        Countdowns.push_back(ms);
        Running = true;
        // The counter works in tenths of a second: a count-down of 60000 ms starts at 600. It does
        // not run by itself; a test moves Count and Running by hand.
        Count = ms / 100;
    }
    void Counter_Stop() override
    {
        ++Stops;
        Running = false;
    }
    void Queue_Action(int code) override { Queued.push_back(code); }
    std::array<std::int32_t, 4> Stored{};
    void Supports_Store(const std::array<std::int32_t, 4> &s) override { Stored = s; }
    void Run_Finished() override { ++Finished; }
};

// The run works on the fixture's own records, so a test can change ic or result between calls and
// read the run's effects there. The run is declared last because members are built in declaration
// order and it is handed the others.
class InnovRun : public ::testing::Test
{
protected:
    void SetUp() override { Settings = Settings_Class{}; }
    void TearDown() override { Settings = Settings_Class{}; }

    Recording_Host host;
    IC_Values_Record ic;
    CLB_Points_Class curve;
    std::int32_t scale = 32000;
    bool capped = false;
    QString result;
    ACB_Innov_Class run{host, ic, curve, scale, capped, result};
};

// The words as the run's description lists them; "[" .. "]" only with firmware level 70.
std::vector<std::int32_t> Words_Of(const char *text, bool level70)
{
    // The bracket state lasts across tokens, so one opening mark covers the words up to its
    // closing mark. In the closing script the bracket holds 93 4 174 23 36, which makes 15 words
    // with level 70 and 10 without.
    std::vector<std::int32_t> words;
    bool bracket = false;
    for (const QString &t : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString token = t;
        if (token.startsWith(QLatin1Char('['))) {
            bracket = true;
            token.remove(0, 1);
        }
        const bool closes = token.endsWith(QLatin1Char(']'));
        if (closes)
            token.chop(1);
        if (!bracket || level70)
            words.push_back(token.toInt());
        // The state is cleared after the word has been stored or skipped, so the word carrying the
        // closing mark still belongs to the bracketed group.
        if (closes)
            bracket = false;
    }
    return words;
}

// The two bracketed groups hold 9 and 5 words, which is the difference between the 149 and 135
// words expected of this script.
const char Script_Text[] =
    "10 128 113 31 23 32 [28 10 4 113 92 4 174 23 36] 20 28 126 9 1 26 7 10000 214 3 8 27 200 29 30 127 203 -9 6 125 "
    "25 130 101 23 102 20 28 5 1000 29 30 202 -3 5 3000 214 3 8 27 215 8 29 30 203 -5 124 0 1 29 30 200 129 202 -18 "
    "131 212 -34 213 -36 118 9 17 133 134 5 10 29 30 202 -3 2 7 30 0 135 9 13 35 23 36 20 228 5 64 65 23 66 28 7 2000 "
    "29 30 203 -3 9 1 118 28 26 7 10000 29 30 200 128 203 -5 132 9 13 39 23 40 20 28 10 128 113 [93 4 174 23 36] 28 7 "
    "2000 29 30 203 -3 136 20 8 4";
const char End_Text[] = "118 10 128 113 [93 4 174 23 36] 28 26 136 20 8 4";

} // namespace

TEST(InnovStages, TablesOfTheThreeTypes)
{
    struct Row
    {
        int type, count, middle;
        std::vector<std::int32_t> percent, step;
    };
    const Row rows[] = {
        {6, 6, 3, {20, 35, 50, 75, 80, 99}, {100, 100, 50, 100, 100, 50}},
        {3, 3, 2, {30, 50, 99}, {100, 50, 50}},
        {2, 2, 1, {50, 99}, {50, 50}},
        {7, 3, 2, {30, 50, 99}, {100, 50, 50}}, // an unknown type runs as type 3
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.type);
        const ACB_Innov_Stage_Table &t = ACB_Innov_Stages(r.type);
        // This must be an ASSERT: the loop below runs to t.Count and indexes the row's vectors
        // with it, so a larger count would read past their end.
        ASSERT_EQ(t.Count, r.count);
        EXPECT_EQ(t.Middle, r.middle);
        EXPECT_EQ(t.Percent[std::size_t(t.Middle)], 50);
        // Stages are counted from 1 in the tables while the expected vectors start at 0, hence s -
        // 1.
        for (int s = 1; s <= t.Count; ++s) {
            EXPECT_EQ(t.Percent[std::size_t(s)], r.percent[std::size_t(s - 1)]) << "stage " << s;
            EXPECT_EQ(t.Step[std::size_t(s)], r.step[std::size_t(s - 1)]) << "stage " << s;
        }
    }
}

TEST(InnovScript, WordsOfBothScriptsWithAndWithoutLevel70)
{
    // Both variants are compared with the one text, so a word added to the script has to be placed
    // inside or outside the brackets there too.
    for (const bool level70 : {true, false}) {
        SCOPED_TRACE(level70 ? "level 70" : "below level 70");
        EXPECT_EQ(ACB_Innov_Script_Words(level70), Words_Of(Script_Text, level70));
        EXPECT_EQ(ACB_Innov_Script_End_Words(level70), Words_Of(End_Text, level70));
    }
    EXPECT_EQ(ACB_Innov_Script_Words(true).size(), 149u);
    EXPECT_EQ(ACB_Innov_Script_Words(false).size(), 135u);
    EXPECT_EQ(ACB_Innov_Script_End_Words(true).size(), 15u);
}

TEST(InnovScript, ConditionsLandOnTheWordsTheRunNeeds)
{
    // A condition at p with operand k goes on at p + 2 when true and at p + k + 1 when false.
    struct Row
    {
        const char *name;
        // Positions count from 1 and hold for the longer script. Without level 70 the 9 words of
        // the first group are absent and the conditions after it sit lower, but their relative
        // operands still fit.
        int position; // with level 70
        std::int32_t condition, on_true, on_false;
    };
    const Row rows[] = {
        {"support samples: no petrol closes, else serve the queue", 24, 214, 8, 200},
        {"support samples until the count-down ends", 32, 203, 6, 214},
        {"one second of status", 47, 202, 5, 29},
        {"compare: no petrol closes", 51, 214, 8, 215},
        {"compare: vacuum out pauses, else serve the queue", 55, 215, 29, 29},
        {"vacuum pause: the count-down's end restarts", 59, 203, 124, 215},
        {"three seconds of compare samples", 68, 202, 131, 214},
        {"not converged: command 60 again", 71, 212, 213, 101},
        {"last stage done: load samples, else command 60", 73, 213, 118, 101},
        {"petrol end samples for 10 s", 121, 203, 132, 29},
    };
    // Forward example: word 24 is 214 with operand 3, so true goes on at 26 (word 8) and false at
    // 28 (word 200). Backward example: word 32 is 203 with operand -9, so false goes to 32 - 9 + 1
    // = 24, the start of the sampling loop.
    const std::vector<std::int32_t> w = ACB_Innov_Script_Words(true);
    const auto at = [&w](int p) { return w[std::size_t(p - 1)]; };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The check of the condition comes first and stops the test, because on a shifted script
        // the next word would not be an operand and could index outside the vector.
        ASSERT_EQ(at(r.position), r.condition);
        const int k = at(r.position + 1);
        EXPECT_EQ(at(r.position + 2), r.on_true);
        EXPECT_EQ(at(r.position + k + 1), r.on_false);
    }
    // The restart after a vacuum time-out jumps to the first word.
    EXPECT_EQ(at(62), 0);
    EXPECT_EQ(at(63), 1);
    // The load-sample loop runs word 134 31 times.
    EXPECT_EQ(at(86), 2);
    // The loop word at 86 has the back distance 7, so its body starts at word 79.
    EXPECT_EQ(at(86 - at(87)), 134);
    // The operand is 30 because the body has already run once when the loop word is first reached:
    // 1 + 30 = 31 passes.
    EXPECT_EQ(at(88), 30);
}

TEST(InnovLine, OffsetAndFactorFromTheTwoGasTimes)
{
    struct Row
    {
        const char *name;
        std::int32_t pa, end, g50, g1, p, a;
        double f;
    };
    // P is the mean of the two petrol times, A is 2 * g50 - g1 and F is (g1 - A) / P. In the
    // second row 6001 / 2 gives 3000, A = 5200 - 4400 = 800 and F = 3600 / 3000. When P is 0 or
    // negative there is nothing to divide by and F becomes 0.001.
    const Row rows[] = {
        {"diagram-control defaults", 3000, 3000, 2000, 4000, 3000, 0, 4000.0 / 3000},
        {"petrol support averaged toward zero", 3001, 3000, 2600, 4400, 3000, 800, 3600.0 / 3000},
        {"no petrol time", 0, 0, 2000, 4000, 0, 0, 0.001},
        {"negative petrol average", -10, 4, 2000, 4000, -3, 0, 0.001},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const ACB_Innov_Line line = ACB_Innov_Line_Of(r.pa, r.end, r.g50, r.g1);
        EXPECT_EQ(line.P, r.p);
        EXPECT_EQ(line.A, r.a);
        EXPECT_DOUBLE_EQ(line.F, r.f);
    }
    EXPECT_EQ(DC_Calc_a_Text(2000, 4000, 3000), QStringLiteral("Calc \"a\" = 0"));
    EXPECT_EQ(DC_Calc_F_Text(2000, 4000, 3000), QStringLiteral("Calc \"F\" = 1.33"));
    // Without a petrol time the text shows a factor of zero instead of dividing by it.
    EXPECT_EQ(DC_Calc_F_Text(2000, 4000, 0), QStringLiteral("Calc \"F\" = 0.00"));
}

TEST(InnovLine, CurveIsTheStraightLineWithItsSupportPoints)
{
    struct Row
    {
        const char *name;
        ACB_Innov_Line line;
        bool capped_at_top;
    };
    // At the petrol end of 25000 the first line reaches 800 + 1.2 * 25000 = 30800 and fits. The
    // second would reach 39500, so it must end where it meets 32000, at (32000 - 2000) / 1.5 =
    // 20000.
    const Row rows[] = {
        {"line below the scale", {3000, 800, 1.2}, false},
        {"steep line capped at the scale", {3000, 2000, 1.5}, true},
        {"negative offset", {4000, -500, 1.1}, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        CLB_Points_Class c;
        bool capped = false;
        ACB_Innov_Curve_Set(c, r.line, 32000, capped);
        const std::int32_t p = r.line.P;
        EXPECT_EQ(c.Petrol[0], 0);
        EXPECT_EQ(c.Petrol[1], p - p * 30 / 100);
        EXPECT_EQ(c.Petrol[2], p + p * 30 / 100);
        // The points between the third and the last are evenly spaced in whole numbers. For P =
        // 3000 the third is 3900 and (25000 - 3900) / 6 gives 3516; the last gap is 3520 because
        // it takes the remainder, so it is left out of the loop.
        const std::int32_t step = (c.Petrol[8] - c.Petrol[2]) / 6;
        for (int k = 3; k <= 7; ++k)
            EXPECT_EQ(c.Petrol[std::size_t(k)] - c.Petrol[std::size_t(k - 1)], step) << "point " << k;
        EXPECT_GT(c.Petrol[8], c.Petrol[7]);
        for (int k = 1; k <= 8; ++k) {
            const double on_line = r.line.A + r.line.F * c.Petrol[std::size_t(k)];
            // Petrol and gas are both whole numbers. One unit of rounding in petrol moves the line
            // by F and gas itself can lose one more, which gives the tolerance.
            EXPECT_NEAR(c.Gas[std::size_t(k)], on_line, 1.0 + std::abs(r.line.F)) << "point " << k;
        }
        // The first gas point cannot follow a line that starts below zero: an offset of -500 is
        // laid as 0.
        EXPECT_EQ(c.Gas[0], std::max(0, r.line.A));
        if (r.capped_at_top) {
            EXPECT_EQ(c.Gas[8], 32000);
            EXPECT_LT(c.Petrol[8], 25000);
        } else {
            EXPECT_EQ(c.Petrol[8], 25000);
        }
    }
}

TEST_F(InnovRun, CalcLaysTheLineAndRecommendsByTheInjectorWindow)
{
    struct Row
    {
        const char *name;
        std::int32_t g50, g1;
        const char *result;
        int colour;
    };
    const Row rows[] = {
        {"inside the window", 2000, 4500, "", 2},
        {"above it", 3000, 6000, "ACB_Prompt_Recommend_Max", 0},
        {"below it", 1000, 3000, "ACB_Prompt_Recommend_Min", 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // An earlier row leaves its recommendation in the result, and the row inside the window
        // expects an empty one.
        result.clear();
        run.Petrol_Support = 3000;
        run.Petrol_End = 3000;
        run.G50 = r.g50;
        run.G1 = r.g1;
        run.Calc();
        EXPECT_EQ(result, QLatin1String(r.result));
        EXPECT_EQ(host.Colour, r.colour);
        // With 2000 and 4500 the offset is 2 * 2000 - 4500 = -500. The curve takes 0 for it, while
        // the label still shows the calculated -500.
        EXPECT_EQ(curve.Gas[0], std::max(0, 2 * r.g50 - r.g1));
        EXPECT_TRUE(host.Labels["Label_ACB_Innov_Gas_Offset"].endsWith(QStringLiteral("calc = ") + QString::number(2 * r.g50 - r.g1)));
    }
}

TEST_F(InnovRun, OffsetStepsTowardTheSupportAndConvergesAfterThreeReversals)
{
    run.Type = 3;
    // The flag is set beforehand so that the check after Stage_Init proves the stage clears it and
    // does not merely find it clear.
    Calibration_Data.ACB_Measure_Armed = true;
    run.Stage_Init();
    EXPECT_FALSE(Calibration_Data.ACB_Measure_Armed);
    EXPECT_EQ(ic.Percent, 30);
    EXPECT_TRUE(ic.Percent_Mode && ic.Work && ic.Direct);
    EXPECT_EQ(ic.Offset, 2000);
    run.Petrol_Support = 3000;
    // Pc above Pa: more gas; Pc at or below: less.
    const struct
    {
        std::int32_t pc, offset;
        int reversals;
        // With support 3000 the directions are up, up, down, down, up, down. The equal value 3000
        // counts as down, so that step adds no reversal. The direction changes at steps 3, 5 and
        // 6, and the third change makes the stage converge.
        bool converged;
    } steps[] = {{3200, 2100, 0, false}, {3100, 2200, 0, false}, {2900, 2100, 1, false},
                 {3000, 2000, 1, false}, {3050, 2100, 2, false}, {2950, 2000, 3, true}};
    int n = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(++n);
        run.Petrol_Compare = s.pc;
        run.Offset_Step();
        EXPECT_EQ(ic.Offset, s.offset);
        EXPECT_EQ(run.Converged(), s.converged);
        EXPECT_EQ(host.Lit, s.reversals);
    }
    // Convergence moves the gauge on to 30, the percentage of the first stage of type 3.
    EXPECT_EQ(host.Gauge_Progress, 30); // the stage's end
    EXPECT_EQ(host.Labels["Label_ACB_Innov_Step"], QStringLiteral("- 100"));
}

TEST_F(InnovRun, ReversalsCountFromTheOldestEntryUpToAnEmptyOne)
{
    struct Row
    {
        const char *name;
        std::array<std::int8_t, 8> history;
        int reversals;
    };
    // Counting stops at the first 0, so the entries behind it in the third row add nothing. A
    // fully alternating history changes direction seven times but is still reported as 3, the
    // number that means converged; four entries are the fewest that can reach it.
    const Row rows[] = {
        {"empty", {}, 0},
        {"one direction", {1, 1, 1, 1, 1, 1, 1, 1}, 0},
        {"two reversals then empty", {1, -1, 1, 0, -1, 1, -1, 1}, 2},
        {"alternating counts at most three", {1, -1, 1, -1, 1, -1, 1, -1}, 3},
        {"needs four steps", {1, -1, 1, -1, 0, 0, 0, 0}, 3},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        run.History = r.history;
        EXPECT_EQ(run.Reversals(), r.reversals);
    }
}

TEST_F(InnovRun, HistoryKeepsTheLastEightStepsAndTheOffsetStaysSendable)
{
    run.Stage_Init();
    run.Petrol_Support = 3000;
    run.Petrol_Compare = 3500;
    for (int i = 0; i < 9; ++i)
        run.Offset_Step();
    // Nine steps up and one down make ten steps for eight slots. The oldest entries drop out at
    // the front and the newest stands at the back, hence 1 in front and -1 behind.
    run.Petrol_Compare = 2000;
    run.Offset_Step();
    EXPECT_EQ(run.History_Count, 8);
    EXPECT_EQ(run.History.back(), -1);
    EXPECT_EQ(run.History.front(), 1);
    // The compare time is still below the support, so the next step goes down and would pass zero
    // from 40.
    ic.Offset = 40;
    run.Offset_Step();
    EXPECT_EQ(ic.Offset, 0); // never below 0
}

TEST_F(InnovRun, StagesTakeTheMiddleAndLastGasTimes)
{
    struct Row
    {
        int type;
        std::vector<std::int32_t> percents; // percentage after each Next_Stage
        std::vector<QString> messages;
    };
    const Row rows[] = {
        {2, {99}, {QStringLiteral("P45")}},
        {3, {50, 99}, {QStringLiteral("P44"), QStringLiteral("P45")}},
        {6, {35, 50, 75, 80, 99}, {QStringLiteral("P43"), QStringLiteral("P44"), QStringLiteral("P44"), QStringLiteral("P44"), QStringLiteral("P45")}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.type);
        run.Type = r.type;
        run.G50 = run.G1 = 0;
        run.Stage_Init();
        // The first change of type 6 goes to 35 percent and still expects prompt 43. Setting it
        // here lets that check hold whether the change shows the prompt again or leaves the
        // monitor as it is.
        host.Monitor = QStringLiteral("P43");
        for (std::size_t i = 0; i < r.percents.size(); ++i) {
            // The gas time encodes the stage being left, since Next_Stage reads it before moving
            // on: leaving 50 percent gives 1050. The later checks for 1050 and 1099 therefore
            // prove which stages supplied G50 and G1.
            host.Gas = 1000 + ic.Percent; // a gas time that tells the stage
            EXPECT_FALSE(run.Next_Stage());
            EXPECT_EQ(ic.Percent, r.percents[i]);
            EXPECT_EQ(run.Step, ACB_Innov_Stages(r.type).Step[std::size_t(run.Stage)]);
            EXPECT_EQ(host.Monitor, r.messages[i]);
        }
        host.Gas = 1099;
        // True means that there is no further stage; the last gas time is taken in this same call.
        EXPECT_TRUE(run.Next_Stage());
        EXPECT_EQ(run.G50, 1050);
        EXPECT_EQ(run.G1, 1099);
        EXPECT_EQ(host.Gauge_Progress, host.Gauge_Max);
    }
}

TEST_F(InnovRun, VacuumOutsideItsWindowPausesForSixtySeconds)
{
    Settings.ACB_Vacuum_Ctrl = true;
    // The difference is a percentage of the support vacuum: 10 percent of 4000 is 400, so the
    // window runs from 3600 to 4400 with both edges inside.
    Settings.ACB_Vacuum_Diff = 10;
    host.Coll = 4000;
    for (int i = 0; i < 3; ++i)
        run.Support_Sample();
    EXPECT_EQ(run.Vacuum_Support, 4000);
    EXPECT_EQ(host.Labels["Panel_ACB_Innov_Vac_Supp"], QStringLiteral("40.00"));
    // The prompt set here is the one the run has to bring back once the vacuum returns to its
    // window.
    run.Monitor_Message(44);
    // A counter that is already running must not prevent the pause: what marks a pause is
    // Vacuum_Pause, not the state of the counter.
    host.Running = true; // the run's up-counter
    host.Coll = 4400;    // the window's edge
    EXPECT_TRUE(run.Vacuum_Ok());
    host.Coll = 4401;
    EXPECT_FALSE(run.Vacuum_Ok());
    EXPECT_EQ(host.Countdowns, std::vector<std::int32_t>{60000});
    EXPECT_EQ(host.Monitor, QStringLiteral("P48"));
    EXPECT_TRUE(run.Vacuum_Pause);
    // The count-down began at 600 tenths, so 590 means that ten tenths have passed, which is what
    // the gauge shows.
    host.Count = 590;
    EXPECT_FALSE(run.Vacuum_Ok());
    EXPECT_EQ(host.Countdowns.size(), 1u); // one count-down per pause
    EXPECT_EQ(host.Gauge_Progress, 10);
    host.Running = false; // the 60 s ran out: the script restarts; the check starts nothing new
    EXPECT_FALSE(run.Vacuum_Ok());
    EXPECT_EQ(host.Countdowns.size(), 1u);
    host.Running = true;
    // The lower edge counts as inside. The return ends the pause, stops the count-down and
    // restores the prompt and the gauge range.
    host.Coll = 3600;
    EXPECT_TRUE(run.Vacuum_Ok());
    EXPECT_FALSE(run.Vacuum_Pause);
    EXPECT_FALSE(host.Running);
    EXPECT_EQ(host.Monitor, QStringLiteral("P44"));
    EXPECT_EQ(host.Gauge_Max, 100);
}

TEST_F(InnovRun, VacuumWithoutControlOrSupportNeverPauses)
{
    Settings.ACB_Vacuum_Ctrl = false;
    host.Coll = 4000;
    run.Support_Sample();
    host.Coll = 9000;
    EXPECT_TRUE(run.Vacuum_Ok());
    Settings.ACB_Vacuum_Ctrl = true;
    // Reset clears the support vacuum, and with 0 there is no reference to compare with, so the
    // check passes although the control is now on.
    run.Reset();
    EXPECT_EQ(run.Vacuum_Support, 0);
    EXPECT_TRUE(run.Vacuum_Ok());
    EXPECT_TRUE(host.Countdowns.empty());
}

TEST_F(InnovRun, NoPetrolSignalFailsWithItsMessage)
{
    EXPECT_TRUE(run.Petrol_Seen());
    // The first call passed on one non-zero value; with every slot at zero the same call writes
    // the failure to the result, the prompt and the monitor.
    host.Held = {0, 0, 0, 0, 0};
    EXPECT_FALSE(run.Petrol_Seen());
    EXPECT_EQ(result, QStringLiteral("ACB_Prompt_Failed ACB_Prompt_Not_Petrol"));
    EXPECT_EQ(host.Prompt, QStringLiteral("ACB_Prompt_Failed"));
    EXPECT_EQ(host.Monitor, result);
    EXPECT_EQ(host.Colour, 1);
}

TEST_F(InnovRun, FinishEndsDirectControlAndShowsTheResult)
{
    struct Row
    {
        const char *name;
        QString before, after, monitor;
    };
    const Row rows[] = {
        {"completed", QString(), QStringLiteral("ACB_Prompt_Completion"), QStringLiteral("P47")},
        {"stopped", QStringLiteral("ACB_Prompt_Stoped"), QStringLiteral("ACB_Prompt_Stoped"), QStringLiteral("ACB_Prompt_Stoped")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row goes back into direct control first, so that Finish has something to end in the
        // second row as well.
        run.Stage_Init();
        // An empty result means that nothing went wrong and Finish fills in the completion. A
        // result already set, such as a stop, is kept and also replaces the closing text on the
        // monitor.
        result = r.before;
        run.Finish();
        EXPECT_FALSE(ic.Direct || ic.Percent_Mode || ic.Work);
        EXPECT_EQ(result, r.after);
        EXPECT_EQ(host.Prompt, r.after);
        EXPECT_EQ(host.Monitor, r.monitor);
        EXPECT_EQ(host.Gauge_Progress, 100);
    }
    EXPECT_EQ(host.Finished, 2);
}

TEST_F(InnovRun, ResetAndSamples)
{
    ic.Offset = 3550;
    host.Petrol = 3123;
    run.Support_Sample();
    EXPECT_EQ(ic.Petrol, 3123); // the direct-control petrol time
    // The time is shown in thousandths with two decimals: 3123 becomes 3.12.
    EXPECT_EQ(host.Labels["Panel_ACB_Innov_Pet_Supp"], QStringLiteral("3.12"));
    run.Reset();
    EXPECT_EQ(ic.Offset, 2000);
    EXPECT_EQ(run.Petrol_Support, 0);
    EXPECT_EQ(host.Monitor, QStringLiteral("P43"));
    host.Petrol = 2950;
    run.Petrol_Sample();
    EXPECT_EQ(run.Petrol_End, 2950);
    EXPECT_EQ(host.Monitor, QStringLiteral("P46"));
    run.Load_Sample_Reset();
    for (int i = 0; i < 31; ++i)
        run.Load_Sample_Add();
    run.Load_Sample_Store();
    // The first and last values are stored as they are, while the two between are divided by ten
    // and rounded: 301 gives 30 and 655 gives 66.
    EXPECT_EQ(host.Stored, (std::array<std::int32_t, 4>{50, 30, 66, 1380}));
    EXPECT_EQ(host.Gauge_Progress, 31);
}

TEST_F(InnovRun, StartQueuesTheScriptAndTraceKeepsFourHundredDirections)
{
    run.Start();
    EXPECT_EQ(host.Queued, std::vector<int>{38});
    EXPECT_EQ(host.Prompt, QStringLiteral("ACB_Prompt_Wait ACB_Prompt_Run_AutoCalibration"));
    run.Petrol_Support = 1;
    run.Petrol_Compare = 2;
    // One step with the compare time above the support sets the direction to up, so the entries
    // traced afterwards are true. The 450 calls then show that the trace stops growing at 400.
    run.Offset_Step();
    for (int i = 0; i < 450; ++i)
        run.Trace_Add();
    EXPECT_EQ(run.Trace.size(), 400u);
    EXPECT_TRUE(run.Trace.back());
}
