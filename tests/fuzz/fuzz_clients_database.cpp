// The clients database's scan of the car-file folder: the input cut at each "\x01\x02" into up to
// eight files (the first byte of each chooses its name). Every car file that is a text file gives
// one row, in file-name order, whose cells are the values of the file's keys; sorting by any column
// keeps every row.
#include "fuzz_support.h"

#include "config/form_dtb.h"
#include "core/prm_file.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QDir>

namespace {

const char *const Keys[] = {"Car_Model", "Car_Engine", "Car_Jet", "Date_Save", "Date_Mounting",
                            "User_Name", "User_Phone", "User_Address", "User_eMail", "Car_Comments"};
const char *const Names[] = {"QV000001.cfg", "QV000002.cfg", "a b.cfg", "QV000003.CFG", "x.cfg.bak", ".cfg", "Z.cfg", "QV999999.cfg"};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        fuzz::Env();
        Fakes_Register();
        Service_Fakes_Car_File_Register();
        Fake_Calibration_Register_Config();
        Fake_Diagnostics_Register_Config();
        Window_Fakes_Register();
        const QString d = fuzz::Env().dir + QStringLiteral("/Config");
        QDir().mkpath(d);
        return d;
    }();
    PRM_Free();
    QDir folder(dir);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QMap<QString, QByteArray> files;
    for (const QByteArray &part : input.split('\x01')) {
        if (files.size() == 8)
            break;
        const QString name = QString::fromLatin1(Names[(part.isEmpty() ? 0 : quint8(part[0])) % 8]);
        const QByteArray bytes = part.mid(1);
        files[name] = bytes;
        fuzz::Write_File(dir + u'/' + name, bytes);
    }

    QList<DTB_Row> rows = DTB_Rows_Read(dir);
    if (PRM_Held)
        fuzz::Finding("DTB_Rows_Read", "the store is still held after the scan");
    QStringList expected_names;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        // A hidden file (".cfg") is no car file of the list.
        if (it.key().endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive) && !it.key().startsWith(u'.')
            && !it.value().contains('\0'))
            expected_names << it.key();
    QStringList names;
    for (const DTB_Row &row : rows)
        names << row.File_Name;
    QStringList sorted_expected = expected_names, sorted_names = names;
    sorted_expected.sort(Qt::CaseInsensitive);
    sorted_names.sort(Qt::CaseInsensitive);
    if (sorted_names != sorted_expected)
        fuzz::Finding("DTB_Rows_Read", "rows of [" + names.join(u',').toLatin1() + "], the folder's car files are ["
                                           + expected_names.join(u',').toLatin1() + "]");
    for (const DTB_Row &row : rows) {
        if (row.Cells.size() != DTB_Columns)
            fuzz::Finding("DTB_Rows_Read", "a row of " + QByteArray::number(row.Cells.size()) + " cells");
        // The file's keys as the store reads them (loaded once for all its cells).
        const bool loaded = PRM_Load(dir + u'/' + row.File_Name);
        for (int k = 0; k < DTB_Columns - 1; ++k) {
            const QString stored = loaded ? PRM_Get_Text(QLatin1String(Keys[k])).value_or(QString()) : QString();
            if (row.Cells.value(k + 1) != stored)
                fuzz::Finding("DTB_Rows_Read", "cell " + QByteArray(Keys[k]) + " of " + row.File_Name.toLatin1() + " is ["
                                                   + fuzz::Hex(row.Cells.value(k + 1)) + "], the file holds [" + fuzz::Hex(stored) + "]");
        }
        PRM_Free();
    }
    for (int column = -1; column <= DTB_Columns; ++column) {
        QList<DTB_Row> copy = rows;
        DTB_Rows_Sort(copy, column);
        if (copy.size() != rows.size())
            fuzz::Finding("DTB_Rows_Sort", "rows lost by a sort");
    }
    return 0;
}
