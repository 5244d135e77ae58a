// The program's own car file opened on the controller it came from, in the stock build and in
// 5.12: the file opens (no key of a parameter that controller is never sent refuses it), and L
// sends what S sent, which is what was read: switches that S kept are not cleared by the open, nor
// sent again on their own afterwards.
#include "calibration/calibration_implementation.h"
#include "calibration/tab_rpm_line_fixture.h"

#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "config/car_page_builder.h"
#include "config/cfg_page_init.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/model_test_util.h"
#include "support/fake_calibration.h"
#include "support/main_window_test.h"
#include "variants/variants.h"
#include "variants/car_file_line_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace {

// What a controller of each firmware holds (parameter: word, first byte high) that its car file must
// bring back as it stands.
struct Held_Case
{
    int version;
    std::vector<std::pair<int, quint16>> params;
};

const Held_Case Held_Cases[] = {
    // 92: map adaptation (bit 7) and winter/summer switching (bit 6) on, with sequential injection;
    // 85: the adaptation's switches and the petrol-mode buzzer (bits 3, 4, 5 of its first byte);
    // 86: extra petrol injection by the pressure drop (parameter 168 is not of this firmware);
    // 174: the OBD switches beside the injector lock; 134: a yellow-wire code of no list.
    {687, {{92, 0x80C0}, {85, 0x3C64}, {86, 0x4258}, {174, 0x0562}, {134, 0x0300}}},
    {387, {{92, 0x80C0}, {85, 0x1C64}, {174, 0x0562}}},
    {386, {{92, 0x80C0}, {85, 0x0464}}},
    // The MAP sensor's 1 bar at 2E C1: no parameter 178 (the adaptation's vacuum) on this firmware.
    {362, {{90, 0x2EC1}, {92, 0x8040}}},
};

const Held_Case &Case_Of(int version)
{
    for (const Held_Case &c : Held_Cases)
        if (c.version == version)
            return c;
    return Held_Cases[0];
}

QString Hex(quint16 word) { return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper(); }

class OwnFileOnTheController : public Car_File_On_The_Line
{
protected:
    // A send of its own that a switch changed by the open would start (700 ms after it) is over
    // before the fourth poll after the block.
    void Sent_After(int from)
    {
        ASSERT_NO_FATAL_FAILURE(Car_File_On_The_Line::Sent_After(from, 4));
        ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0 && !CFG_Transfer.CFG_Write_Pending; }, Link_Timeout,
                               "sends done"));
    }
    // Every word of the case's parameters that went out from frame `from` on otherwise than held,
    // and those the controller holds now otherwise.
    std::string Changed(const Held_Case &held, int from)
    {
        std::string out;
        const QList<Sim_Frame> frames = sim.frames_received();
        std::map<int, quint16> want(held.params.begin(), held.params.end());
        for (int i = from; i < frames.size(); ++i) {
            const Sim_Frame &f = frames[i];
            if (!f.sum_ok || f.address() != 0x1A || (f.command() != 50 && f.command() != 51 && f.command() != 52))
                continue;
            for (int k = 2; k + 2 < f.request.size() - 1; k += 3) {
                const int id = quint8(f.request[k]);
                const quint16 word = quint16((quint8(f.request[k + 1]) << 8) | quint8(f.request[k + 2]));
                if (want.count(id) && word != want.at(id))
                    out += "sent " + std::to_string(id) + " = " + Hex(word).toStdString() + "; ";
            }
        }
        sim.with_controller([&](sim::Sim_Controller &c) {
            for (const auto &[id, word] : want)
                if (c.param(id) != word)
                    out += "holds " + std::to_string(id) + " = " + Hex(c.param(id)).toStdString() + "; ";
        });
        return out;
    }
};

TEST_P(OwnFileOnTheController, OpensAndSendsWhatTheSaveSent)
{
    const model_test::Shipped_Temp_Tables tables;
    const Held_Case &held = Case_Of(GetParam());
    for (const Program_Build build : {Program_Build::B5_20, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        line.Close();
        Variants_Select(build);
        Settings.CFG_File_Path = Config_Dir;
        Settings.CFG_File_Name = QStringLiteral("QV000031.cfg");
        Settings.Send_Immediately = true;
        line.prepare = [&held](sim::Sim_Controller &c) {
            for (const auto &[id, word] : held.params)
                c.set_param(id, word);
        };
        Connect();
        ASSERT_EQ(Changed(held, 0), "") << "the connection";

        int from = sim.frame_count();
        writes.Action("S", sim_writes::Configuration_Writes());
        CFG_Save_Dialog_Answer(false, {});
        Sent_After(from);
        writes.Idle("after S");
        ASSERT_TRUE(Wait_Until([] { return QFileInfo::exists(Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name); },
                               Link_Timeout, "car file written"));
        EXPECT_EQ(Changed(held, from), "") << "S";

        MSG_Text.clear();
        from = sim.frame_count();
        writes.Action("L", sim_writes::Configuration_Writes());
        CFG_Apply();
        ASSERT_EQ(MSG_Text.toStdString(), "") << "L of the file S wrote";
        Sent_After(from);
        EXPECT_EQ(Changed(held, from), "") << "L";
        writes.Idle("after L");
        Wait_Polls(4);
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, OwnFileOnTheController, ::testing::Values(687, 387, 386, 362));

} // namespace
