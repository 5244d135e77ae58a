/*
 * Turns OBD values and car-file details into display text and puts it on the DIC labels, the OBD
 * page and the window title. Diagnostics_Data.OBD_Status_Texts is the shared store:
 * OBD_Texts_From_File fills it from Car_Files.Data, and both factor displays read it, so the fill
 * has to run before them for the file's values to appear. Config_Object.Auto_Corr_MAP decides
 * which of the two displays writes the factors.
 */
#include "config/cfg_obd_fill.h"

#include "config/car_files_state.h"
#include "config/cfg_control_ops.h"

#include "config/cfg_page_controls.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/diagnostics_link_interface.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/page_builders.h"
#include "link/diagnostics_data.h"

#include <QLabel>

namespace {

QString Ms_Unit()
{
    return LNG_Text(QStringLiteral("Dim_MS_Short"));
}

// An empty source leaves the target as it was, so a text already held survives a file that lacks
// it.
void Take(QString &to, const QString &from)
{
    if (!from.isEmpty())
        to = LNG_Bytes_To_Display(from);
}

// Returns a reference to one of its arguments, so both must outlive the use of the result; a
// temporary must not be kept through it.
const QString &First_Of(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a;
}

} // namespace

// ---- Factor lines of the DIC group --------------------------------------------------------------

QString DIC_Factor_Line(const QString &caption, const QString &factor, const QString &unit)
{
    // The unit also selects the neutral value: caption "IR" with an empty factor and unit "ms"
    // gives "IR = 0.00 ms", while without a unit it gives "IR = 1.00".
    const QString neutral = unit.isEmpty() ? QStringLiteral("1.00") : QStringLiteral("0.00");
    QString line = caption + QStringLiteral(" = ") + (factor.isEmpty() ? neutral : factor);
    if (!unit.isEmpty())
        line += QLatin1Char(' ') + unit;
    return line;
}

void DIC_Factor_Labels_Show()
{
    if (!Form_Orvix || !Config_Object.Auto_Corr_MAP)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    const OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    if (f.Label_DIC_Power_Mode_Data)
        f.Label_DIC_Power_Mode_Data->setText(
            DIC_Factor_Line(LNG_Text(QStringLiteral("OBD_Factor_PW")), obd.Power_Factor, QString()));
    if (f.Label_DIC_Idle_Run_Data)
        f.Label_DIC_Idle_Run_Data->setText(
            DIC_Factor_Line(LNG_Text(QStringLiteral("OBD_Factor_IR")), obd.IdleRun_Factor, Ms_Unit()));
}

// ---- OBD switches -------------------------------------------------------------------------------

void CFG_OBD_Switches_Show()
{
    if (OBD_Page_Builder *obd = Page_Builders.OBD)
        obd->Switches_Show(Config_Object.OBD_ON, Config_Object.OBD_Corr_ON);
    // Runs even when there is no OBD page builder, since the link state does not depend on the
    // check boxes.
    Diagnostics_Reply_Views().OBD_Link_State_Show(Config_Object.OBD_ON);
}

// ---- Off line: the car file's OBD texts ---------------------------------------------------------

void OBD_Texts_From_File()
{
    const Car_File_Data &file = Car_Files.Data;
    OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    Take(obd.Short_Trim, file.GEN_OBD_Texts[0]);
    Take(obd.Long_Trim, file.GEN_OBD_Texts[1]);
    // The file's own factor field wins over the general text; if both are empty, Take keeps the
    // present factor.
    Take(obd.IdleRun_Factor, First_Of(file.OBD_Factor_IR_K, file.GEN_OBD_Texts[2]));
    Take(obd.Power_Factor, First_Of(file.OBD_Factor_PW_K, file.GEN_OBD_Texts[3]));
}

QString OBD_Factor_Label_Text(const QString &power, const QString &idle_run, bool dic_power)
{
    // Both lines share this middle part; dic_power changes only the ending of the idle-run line,
    // and power stays in percent.
    const QString fac = QLatin1Char(' ') + LNG_Text(QStringLiteral("OBD_Fac")) + QStringLiteral(" : ");
    return LNG_Text(QStringLiteral("OBD_Factor_PW")) + fac + power + QLatin1Char('%') + QLatin1Char('\n')
           + LNG_Text(QStringLiteral("OBD_Factor_IR")) + fac + idle_run
           + (dic_power ? QLatin1Char(' ') + Ms_Unit() : QStringLiteral("%"));
}

void OBD_Page_File_Texts_Show()
{
    const OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    const QList<QLabel *> rows = Diagnostics_Fonts().OBD_Value_Labels();
    const QString trims[2] = {obd.Short_Trim, obd.Long_Trim};
    // The size test covers a label list shorter than two, and an empty trim leaves its row's text
    // alone.
    for (int i = 0; i < 2 && i < rows.size(); ++i)
        if (rows[i] && !trims[i].isEmpty())
            rows[i]->setText(trims[i]);
    OBD_Page_Builder *page = Page_Builders.OBD;
    if (!page || Config_Object.Auto_Corr_MAP)
        return;
    // Only two empty factors leave the label untouched; with one empty, its line is still written,
    // with nothing before the unit.
    if (obd.Power_Factor.isEmpty() && obd.IdleRun_Factor.isEmpty())
        return;
    page->Factors_Text_Show(
        OBD_Factor_Label_Text(obd.Power_Factor, obd.IdleRun_Factor, FW_Ident.FW_DIC_Power_Flag));
}

// ---- Off line: the window caption ---------------------------------------------------------------

QString CFG_File_Caption(const QString &name, const QString &version_caption, const QString &version,
                         const QString &date_caption, const QString &date)
{
    // An empty result lets the caller append it without a bare "CFG:" in the title.
    if (name.isEmpty() && version.isEmpty() && date.isEmpty())
        return {};
    QString caption = QStringLiteral("    CFG: ") + name;
    if (!version.isEmpty())
        caption += QLatin1Char(' ') + version_caption + QLatin1Char(' ') + version;
    if (!date.isEmpty())
        caption += QLatin1Char(' ') + date_caption + QLatin1Char(' ') + date;
    return caption;
}

void CFG_File_Caption_Show()
{
    if (!Form_Orvix)
        return;
    const Config_Class &c = Config_Object;
    // Name, version and date are converted before the call, so the emptiness tests in
    // CFG_File_Caption work on the display text.
    Form_Orvix->setWindowTitle(GEN_Caption_Text()
                               + CFG_File_Caption(LNG_Bytes_To_Display(c.APP_Name), LNG_Text_Or_Key(QStringLiteral("Version")),
                                                  LNG_Bytes_To_Display(c.APP_Version),
                                                  LNG_Text_Or_Key(QStringLiteral("Date")),
                                                  LNG_Bytes_To_Display(c.APP_Date)));
}
