/*
 * Compares the typed car number with the controller's, then looks for the car file on disk, and
 * turns the outcome into one text key and one colour. It reads the page afresh at each call and
 * keeps nothing.
 */
#include "mainwindow/car_file_status.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

QString CFG_Car_File_Status()
{
    QWidget *page = Form_Orvix ? Form_Orvix->Panel_CFG_Car : nullptr;
    QLabel *label = page ? page->findChild<QLabel *>(QStringLiteral("Label_Car_Data_File")) : nullptr;
    QLineEdit *edit = page ? page->findChild<QLineEdit *>(QStringLiteral("Edit_Car_Data_Number")) : nullptr;
    if (!label || !edit)
        return {};
    const QString number = edit->text();
    if (number.isEmpty()) {
        label->hide();
        return {};
    }
    label->show();
    QString key;
    QColor colour;
    // The controller's match is tested first, so it wins even when the file exists too. An empty
    // CFG_File_Name counts as no file: the path would otherwise be the directory itself, whose
    // existence would show red.
    if (LNG_Bytes_To_Display(Config_Object.Car_Number).toUpper() == number.toUpper()) {
        key = QStringLiteral("Error_CurrentWrite");
        colour = Qt::darkGreen;
    } else if (!Settings.CFG_File_Name.isEmpty() && QFileInfo::exists(Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name)) {
        key = QStringLiteral("Error_ExistWrite");
        colour = Qt::red;
    } else {
        key = QStringLiteral("Error_NewWrite");
        colour = Qt::blue;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return LNG_Text(key);
}
