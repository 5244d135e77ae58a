// Speed of the clients database window over a folder of car files: the first fill after the window
// opens, a fill of the same unchanged folder (the next activation), and the longest time the window
// did not answer (the longest gap between two ticks of a 1 ms timer while it filled), for 10, 1,000
// and 10,000 files. Target: 10,000 files under 3 s, the window answering throughout.
//
//   dtb_fill [files...]        (QT_QPA_PLATFORM=offscreen where no display runs)
// Ends with "targets: met" or "targets: missed" and status 0; status 2 when a fill lists fewer rows
// than the folder has files.

#include "config/form_dtb.h"
#include "core/globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

// A car file of the usual length: about 400 keys, the listed ones among them.
QByteArray Car_File(int n)
{
    QByteArray bytes;
    const auto line = [&bytes](const QByteArray &key, const QByteArray &value) {
        QByteArray l = key;
        while (l.size() < 29)
            l += ' ';
        bytes += l + value + " {}\r\n";
    };
    line("APP_Name", "\"ORVIX 5\"");
    line("Car_Model", "Model " + QByteArray::number(n % 97));
    line("Car_Engine", QByteArray::number(1000 + n % 2000));
    line("Car_Jet", "2.2");
    for (int k = 0; k < 200; ++k)
        line("PG_Param_" + QByteArray::number(k), QByteArray::number(k * 7 + n));
    line("Date_Save", "07.03.2020");
    line("Date_Mounting", "01.02.2020");
    line("User_Name", "Owner " + QByteArray::number(n));
    line("User_Phone", "555 " + QByteArray::number(n));
    line("User_Address", "Street " + QByteArray::number(n));
    line("User_eMail", "owner" + QByteArray::number(n) + "@example.invalid");
    for (int k = 0; k < 200; ++k)
        line("FAC_Point_" + QByteArray::number(k), QByteArray::number(k));
    line("Car_Comments", "serviced");
    return bytes;
}

struct Fill_Result
{
    double ms = 0;
    double longest_gap_ms = 0;
    int rows = 0;
};

Fill_Result Fill(TForm_DTB &window)
{
    Fill_Result r;
    QElapsedTimer clock, gap;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        r.longest_gap_ms = std::max(r.longest_gap_ms, double(gap.nsecsElapsed()) / 1e6);
        gap.restart();
    });
    clock.start();
    gap.start();
    tick.start();
    window.DTB_List_Fill();
    r.longest_gap_ms = std::max(r.longest_gap_ms, double(gap.nsecsElapsed()) / 1e6); // the first slice
    gap.restart();
    while (window.DTB_Filling())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    r.ms = double(clock.nsecsElapsed()) / 1e6;
    tick.stop();
    r.rows = window.ListView_DTB->topLevelItemCount();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {10, 1000, 10000};
    std::printf("%8s %12s %12s %16s %8s %8s\n", "files", "first ms", "again ms", "longest gap ms", "read", "target");
    bool all_met = true, all_listed = true;
    for (const int count : counts) {
        QTemporaryDir dir;
        for (int n = 0; n < count; ++n) {
            QFile f(dir.filePath(QStringLiteral("QV%1.cfg").arg(n, 6, 10, QLatin1Char('0'))));
            if (!f.open(QIODevice::WriteOnly) || f.write(Car_File(n)) < 0) {
                std::printf("cannot write the sample files\n");
                return 2;
            }
        }
        Config_Dir = dir.path();
        TForm_DTB window; // filled as its activation fills it; the list is not painted
        const Fill_Result first = Fill(window);
        const Fill_Result again = Fill(window);
        // The target is set for 10,000 files; a smaller folder shows no target.
        const bool met = count != 10000 || first.ms < 3000.0;
        all_met = all_met && met;
        all_listed = all_listed && first.rows == count && again.rows == count;
        std::printf("%8d %12.1f %12.1f %16.1f %8d %8s\n", count, first.ms, again.ms,
                    std::max(first.longest_gap_ms, again.longest_gap_ms), window.Scanner.Files_Read(),
                    count != 10000 ? "-" : met ? "met" : "MISSED");
    }
    std::printf("targets: %s\n", all_met ? "met" : "missed");
    // A list short of its files is a fault, not a finding: status 2.
    if (!all_listed) {
        std::fprintf(stderr, "dtb_fill: a fill listed fewer rows than files\n");
        return 2;
    }
    return 0;
}
