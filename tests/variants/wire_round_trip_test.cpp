// The whole configuration on the line, in the stock build and in 5.12: what the program reads from
// the controller goes back byte for byte through a save (S), the car file it wrote opened again
// (L) and the sends after both, with every value at the ends of its wire form.
#include "calibration/calibration_implementation.h"
#include "calibration/fac_curves.h"
#include "calibration/tab_rpm_line_fixture.h"
#include "controller-sim/sim_tables.h"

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
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

#include "support/file_bytes.h"

#include <map>

namespace {

// Parameters at the ends of their wire forms, as the program writes them (first byte high):
// temperatures at the flat ends of the sensor tables, a pressure at the sensor's full scale, RPMs
// as the longest periods, words the decoding divides.
const std::pair<int, quint16> Ends[] = {{65, 0x0000}, {91, 0x03FF}, {66, 0x03FF}, {67, 0xFFFE}, {131, 0xFFFE},
                                        {71, 0xFFFF}, {130, 0xFFFF}, {155, 0xFFFF}, {176, 0xFFFF}, {158, 0x0003},
                                        {173, 0x0003}, {156, 0x03FF}, {132, 0xFFFE}, {182, 0x0001}};

// The controller's image the program reads and writes back: its parameters (not the car identity
// nor the fixed period byte of 79, which the program gives; not the calibration curve's slopes,
// which it computes), the curves' factor bytes and axis bytes (the ends of curves 1-4 too, which the
// program does not decode), and the RPM table.
struct Image {
    std::map<int, quint16> params;
    QByteArray curves, curve5, rpm_table;
};

bool Computed_Slope(int id) { return id == 96 || (id >= 97 && id <= 114 && (id - 97) % 3 == 0) || id == 118 || id == 121 || id == 124; }
// The injector timing words (72 .. 74, 157) and the switch word 85 are left out: in this fixture the
// program gives them values of its own at the connection, apart from the bytes it reads.
bool Set_By_The_Program(int id) { return id == 72 || id == 73 || id == 74 || id == 85 || id == 157; }

Image Image_Of(sim::Sim_Controller &c)
{
    Image image;
    for (const quint8 id : c.param_list())
        if (id != 79 && id != 95 && !Computed_Slope(id) && !Set_By_The_Program(id))
            image.params[id] = c.param(id);
    for (int id = 96; id <= 127; ++id)
        if (!Computed_Slope(id))
            image.params[id] = c.param(id);
    const QByteArray curves = c.curves(), curve5 = c.curve5();
    for (int k = 0; k < 32; ++k)
        image.curves.append(curves.mid(4 * k + 2, 2));
    for (int k = 0; k < 8 && 4 * k + 3 < curve5.size(); ++k)
        image.curve5.append(curve5.mid(4 * k + 2, 2));
    image.rpm_table = c.rpm_table();
    return image;
}

std::string Differences(const Image &a, const Image &b)
{
    std::string out;
    for (const auto &[id, value] : a.params)
        if (b.params.count(id) && b.params.at(id) != value)
            out += "parameter " + std::to_string(id) + ": " + QByteArray::number(value, 16).toStdString() + " -> "
                   + QByteArray::number(b.params.at(id), 16).toStdString() + "\n";
    const std::pair<const char *, std::pair<QByteArray, QByteArray>> blocks[] = {
        {"curves 1-4", {a.curves, b.curves}}, {"curve 5", {a.curve5, b.curve5}}, {"RPM table", {a.rpm_table, b.rpm_table}}};
    for (const auto &[name, pair] : blocks)
        if (pair.first != pair.second)
            out += std::string(name) + ": " + pair.first.toHex(' ').toStdString() + "\n -> "
                   + pair.second.toHex(' ').toStdString() + "\n";
    return out;
}

class WholeConfigurationOnTheLine : public Car_File_On_The_Line
{
protected:
    Image Held() { return Held_By(Image_Of); }

    // S on the line: the car file saved and the configuration sent; the file's path once written.
    QString Save_And_Send()
    {
        FAC_Diagram.Page_Laid_Out = true;
        const int from = sim.frame_count();
        writes.Action("S", sim_writes::Configuration_Writes());
        CFG_Save_Dialog_Answer(false, {});
        Sent_After(from);
        writes.Idle("after S");
        const auto path = [] { return Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name; };
        EXPECT_TRUE(Wait_Until([&] { return !Settings.CFG_File_Name.isEmpty() && QFileInfo::exists(path()); },
                               Link_Timeout, "car file written"));
        return path();
    }
    // L on the line: the current car file opened and sent; false when it was refused.
    bool Open_And_Send()
    {
        MSG_Text.clear();
        const int from = sim.frame_count();
        writes.Action("L", sim_writes::Configuration_Writes());
        CFG_Apply();
        if (MSG_Text.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad"))))
            return false;
        Sent_After(from);
        writes.Idle("after L");
        return true;
    }
};

TEST_P(WholeConfigurationOnTheLine, WhatWasReadGoesBackAfterASaveAndTheFileOpenedAgain)
{
    const model_test::Shipped_Temp_Tables tables;
    for (const Program_Build build : {Program_Build::B5_20, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        line.Close();
        Variants_Select(build);
        Settings.CFG_File_Path = Config_Dir;
        Settings.CFG_File_Name = QStringLiteral("QV000031.cfg");
        Config_Object.TS_Type = 0;
        Config_Object.FAC_Diagram_ON = true;
        line.prepare = [](sim::Sim_Controller &c) {
            for (const auto &[id, word] : Ends)
                c.set_param(id, word);
            c.set_param(180, quint16(6 << 8)); // gas sensor type 2, vaporiser type 1
            sim::Sim_Tables t;
            // Equal, rising and flat-end axis bytes (gas type 2 reads 00 .. 10 alike).
            t.curve_axis[1] = QByteArray::fromHex("002040406080A0FF");
            t.curve_axis[2] = QByteArray::fromHex("FF10223446580C00");
            t.curve_axis[4] = QByteArray::fromHex("0010203030405000");
            t.curve_axis[5] = QByteArray::fromHex("F4ECE4E4D2C8BEB4");
            t.curve[3] = QByteArray::fromHex("00FF80817F01FE80");
            t.curve[5] = QByteArray::fromHex("868482817F7E7D7C");
            // The longest periods and those below 3750 (all read 8000); cells two of which read alike.
            t.col_period = {0xFFFE, 0xFFFD, 0x2000, 0x1000, 0x0EA5, 0x0001};
            t.cells = {0x02, 0x03, 0x00, 0xFF, 0x81, 0x7F};
            sim::Sim_Tables_Apply(t, c);
        };
        Connect();
        const Image read = Held();
        ASSERT_EQ(read.params.at(66), 0x03FF);
        ASSERT_EQ(read.curve5.mid(7, 1).toHex().toStdString(), "e4");

        // S: the car file saved and the configuration sent.
        ASSERT_FALSE(Save_And_Send().isEmpty());
        EXPECT_EQ(Differences(read, Held()), "") << "after S";

        // L: the file the program wrote opens and is sent.
        ASSERT_TRUE(Open_And_Send()) << qPrintable(MSG_Text);
        // An RPM the controller held beyond 8000 rpm (a period below 3750, shown as 8000) goes out as
        // the file's 8000, its own period, where the build's file holds its key.
        Image opened = read;
        const QByteArray file = Read_Bytes(Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name);
        for (const auto &[id, key] : std::map<int, QByteArray>{{67, "PG_RPM"}, {130, "GP_RPM_Petrol"}, {131, "GP_RPM_Gas"},
                                                              {132, "SaveMap_RPM_From"}, {133, "SaveMap_RPM_To"},
                                                              {166, "GP_RPM_Petrol_Idle"}, {182, "GLS_CNP_RPM"}})
            if (opened.params.count(id) && opened.params.at(id) > 0 && opened.params.at(id) < 3750
                && file.contains("\n" + key + ' '))
                opened.params[id] = 0x0EA6;
        EXPECT_EQ(Differences(opened, Held()), "") << "after L";
        Wait_Polls(4);
    }
}

INSTANTIATE_TEST_SUITE_P(Family, WholeConfigurationOnTheLine, ::testing::Values(687));

// The first and last axis points of curves 1-4 are not decoded from the controller: its bytes go back
// while the points keep the values the program held, through S and L of the file it wrote. A file
// that gives an end another value sends that value: curve 2's first point at -15 degrees and curve
// 3's last at 15 V go out as their own bytes; the other ends as the controller holds them.
using CurveEndsThroughTheCarFile = WholeConfigurationOnTheLine;

TEST_P(CurveEndsThroughTheCarFile, GoBackAsReadUnlessTheFileGivesAnotherValue)
{
    const model_test::Shipped_Temp_Tables tables;
    Settings.CFG_File_Path = Config_Dir;
    Settings.CFG_File_Name = QStringLiteral("QV000032.cfg");
    Config_Object.FAC_Diagram_ON = true;
    line.prepare = [](sim::Sim_Controller &c) {
        sim::Sim_Tables t;
        t.curve_axis[1] = QByteArray::fromHex("0510203040506070");
        t.curve_axis[2] = QByteArray::fromHex("CAB4A08C7864500A");
        t.curve_axis[3] = QByteArray::fromHex("66707A848E98A2C0");
        t.curve_axis[4] = QByteArray::fromHex("0310203040506080");
        sim::Sim_Tables_Apply(t, c);
    };
    Connect();
    const QByteArray read = Held_By([](sim::Sim_Controller &c) { return c.curves(); });
    const QString path = Save_And_Send();
    ASSERT_FALSE(path.isEmpty());
    // Factor and axis bytes (the slope words are the program's own).
    const auto points = [](const QByteArray &curves) {
        QByteArray out;
        for (int k = 0; k < 32; ++k)
            out.append(curves.mid(4 * k + 2, 2));
        return out.toHex(' ').toStdString();
    };
    EXPECT_EQ(points(Held_By([](sim::Sim_Controller &c) { return c.curves(); })), points(read)) << "after S";

    // The file gives two ends values of their own.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const auto set = [&text](const QByteArray &key, const QByteArray &value) {
        const qsizetype at = text.indexOf("\n" + key + ' ');
        ASSERT_GE(at, 0) << key.constData();
        qsizetype end = text.indexOf('\n', at + 1);
        if (text[end - 1] == '\r')
            --end;
        text.replace(at + 1, end - at - 1, key + ' ' + value);
    };
    set("FAC_2_X_0", "-150");
    set("FAC_3_X_7", "1500");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    ASSERT_TRUE(Open_And_Send()) << qPrintable(MSG_Text);
    ASSERT_EQ(FAC_Axis(2, 0), -150);
    ASSERT_EQ(FAC_Axis(3, 7), 1500);
    QByteArray want = read;
    want[32 + 3] = char(FAC_Axis_Byte(2, -150));
    want[64 + 31] = char(FAC_Axis_Byte(3, 1500));
    ASSERT_NE(want[32 + 3], read[32 + 3]);
    const QByteArray held = Held_By([](sim::Sim_Controller &c) { return c.curves(); });
    for (int i = 3; i < 128; i += 4)
        EXPECT_EQ(quint8(held[i]), quint8(want[i])) << "curve " << i / 32 + 1 << " point " << (i % 32) / 4;
    Wait_Polls(2);
}

INSTANTIATE_TEST_SUITE_P(Family, CurveEndsThroughTheCarFile, ::testing::Values(687));

} // namespace
