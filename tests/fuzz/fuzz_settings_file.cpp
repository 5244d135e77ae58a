// Settings file on top of the parameter-file store: any bytes as the settings file. The start-up
// reads it into the settings; the shutdown writes them. Whatever the file held, a file that was
// written loads again to the same settings, and a second start and shutdown write the same bytes.
// A file the shutdown refused to write is still the file that was there.
#include "fuzz_support.h"

#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QDir>

namespace {

void Start_Up()
{
    PRM_Free();
    Window_Fakes_Reset();
    Fakes_Reset();
    Command_Arg_1.clear();
    Settings = Settings_Class{};
    Settings_Load();
}

// The fields a shutdown changes on purpose: the hidden diagnostic switches never outlive the run,
// and a stored value loses its outer blanks (the default skin name " Air " reads back as "Air").
Settings_Class As_Written(Settings_Class s)
{
    s.Service_Mode = false;
    s.Fault_Trace = false;
    s.Skin_Data = s.Skin_Data.trimmed();
    // A key with nothing after it reads as one blank, which the writer's form ("KEY  {}") reads
    // back as empty, as in the files of the Windows builds: the two count as the same text.
    PRM_Free();
    for (const Settings_Key_Row &row : Settings_Table())
        Settings_Row_Write(row, s);
    for (QString &value : PRM_Values)
        if (value == QLatin1String(" "))
            value.clear();
    for (const Settings_Key_Row &row : Settings_Table())
        Settings_Row_Read(row, s);
    PRM_Free();
    return s;
}

// The first field that differs, for the report.
QByteArray Difference(const Settings_Class &a, const Settings_Class &b)
{
    for (const Settings_Key_Row &row : Settings_Table()) {
        // Each row once through the store: compare the texts the two settings write.
        PRM_Free();
        PRM_Set_Text(QStringLiteral("X"), QString());
        Settings_Row_Write(row, a);
        const QStringList first = PRM_Values;
        PRM_Free();
        PRM_Set_Text(QStringLiteral("X"), QString());
        Settings_Row_Write(row, b);
        const QStringList second = PRM_Values;
        const QStringList keys = PRM_Keys;
        PRM_Free();
        if (first != second)
            return "key " + keys.value(1).toLatin1() + ": [" + fuzz::Hex(first.value(1)) + "] then ["
                   + fuzz::Hex(second.value(1)) + "]";
    }
    return "a field outside the key table";
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        const QString dir = fuzz::Env().dir;
        Fakes_Register();
        Window_Fakes_Register();
        Program_Name = Stock_Program_Name = QStringLiteral("ORVIX 5");
        Program_Dir = dir + QStringLiteral("/Tools/ORVIX 5");
        Program_Parent_Dir = dir + QStringLiteral("/Tools/");
        Data_Dir = dir + QStringLiteral("/Documents/ORVIX 5");
        Language_Dir = dir + QStringLiteral("/Language");
        QDir().mkpath(Program_Dir);
        QDir().mkpath(Data_Dir);
        QDir().mkpath(Language_Dir);
        Settings_File = Data_Dir + QStringLiteral("/ORVIX 5.ini");
        return true;
    }();
    (void)once;

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::Write_File(Settings_File, input);

    Start_Up();
    const Settings_Class first = As_Written(Settings);
    if (!Settings_Save_At_Shutdown()) {
        if (fuzz::Read_File(Settings_File) != input)
            fuzz::Finding("Settings_Save_At_Shutdown", "refused to write, yet the file changed");
        PRM_Free();
        return 0;
    }
    const QByteArray written = fuzz::Read_File(Settings_File);

    Start_Up();
    if (!Settings_Loaded)
        fuzz::Finding("Settings_Read", "the written settings file does not load");
    const Settings_Class second = As_Written(Settings);
    if (!(second == first))
        fuzz::Finding("Settings_Read", "settings differ after a shutdown and a start: " + Difference(first, second));
    if (!Settings_Save_At_Shutdown())
        fuzz::Finding("Settings_Save_At_Shutdown", "a written settings file was not written again");
    const QByteArray again = fuzz::Read_File(Settings_File);
    if (again != written)
        fuzz::Finding("Settings_Save_At_Shutdown", "a second shutdown wrote other bytes: " + fuzz::First_Line_Difference(written, again));
    PRM_Free();
    return 0;
}
