// The configuration pages as the technician sees them at 100 %: the real program started inside
// the test process, in English and in Russian (a language file of the configuration captions, whose
// texts run longer), every page shown in turn. On each page no visible text is cut (labels, check
// boxes, buttons, group captions, every item of a combo box), no two visible controls of one box
// overlap and every control lies inside its box, every box inside its page. The level-sensor group
// is looked at with its options and with the panel of the SOFTWARE type; the correction-factor
// page in its diagram view and in its numeric view.

#include "config/config_implementation.h"
#include "calibration/clb_page_controls.h"
#include "app/program_implementation.h"
#include "app/program_main.h"
#include "app/startup_wiring.h"
#include "calibration/fac_curves_page.h"
#include "config/cfg_navigator.h"
#include "config/cfg_page_controls.h"
#include "config/gls_group_controls.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/main_window_implementation.h"
#include "support/fake_windows.h"
#include "program_in_process.h"
#include "support/temp_home.h"
#include "support/wait_until.h"
#include "link/config_editor_data.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

// The language file of the Russian captions (Windows-1251).

QString Where(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p && p != Form_Orvix->Panel_CFG; p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}

bool Is_Spin(const QWidget *w)
{
    return qobject_cast<const TSpinEditFloat *>(w) != nullptr;
}

// The hidden key catcher of the correction-factor page takes the focus for the diagram's keys; it
// is placed out of sight on purpose (checked on its own below).
bool Is_Key_Catcher(const QWidget *w)
{
    return w->objectName() == QLatin1String("Edit_FAC_Key");
}

// The level-sensor mode label lies over the mode button and answers its clicks.
bool Is_Label_Over_Its_Button(const QWidget *label, const QWidget *button)
{
    return label->objectName() == QLatin1String("Label_CFG_GLS_SW_Mode")
           && button->objectName() == QLatin1String("Button_CFG_GLS_SW_Mode")
           && button->geometry().contains(label->geometry());
}

QString Rect_Text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

QString Plain(QString text)
{
    // A button caption's "&" marks its hot key and is not drawn.
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// What is cut or out of place among the visible controls under panel, one line each.
void Layout_Faults(QWidget *panel, QStringList &faults)
{
    QList<QWidget *> all = panel->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || w->objectName().startsWith(QLatin1String("qt_"))
            || Is_Key_Catcher(w))
            continue;
        QWidget *parent = w->parentWidget();
        // Inner parts of compound controls (the combo's and spin edit's own children) are not ours.
        if (qobject_cast<QComboBox *>(parent) || Is_Spin(parent))
            continue;
        const QFontMetrics fm(w->font());
        if (!parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 lies outside its box").arg(Where(w));
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
            if (label->wordWrap()) {
                // A word longer than the line is cut, however many lines there are.
                for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > room)
                        faults << QStringLiteral("%1 word \"%2\" is cut: %3 px in %4").arg(Where(w), word)
                                      .arg(fm.horizontalAdvance(word)).arg(room);
                if (label->heightForWidth(label->width()) > label->height())
                    faults << QStringLiteral("%1 \"%2\" needs %3 px of height, has %4").arg(Where(w), text)
                                  .arg(label->heightForWidth(label->width())).arg(label->height());
            } else if (fm.horizontalAdvance(text) > room) {
                faults << QStringLiteral("%1 \"%2\" is cut: %3 px in %4").arg(Where(w), text)
                              .arg(fm.horizontalAdvance(text)).arg(room);
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
            for (int i = 0; i < combo->count(); ++i)
                if (fm.horizontalAdvance(combo->itemText(i)) > room)
                    faults << QStringLiteral("%1 item \"%2\" is cut: %3 px in %4").arg(Where(w), combo->itemText(i))
                                  .arg(fm.horizontalAdvance(combo->itemText(i))).arg(room);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            const QString title = Plain(group->title());
            const int need = fm.horizontalAdvance(title) + 16; // the caption's indent on both sides
            if (!title.isEmpty() && need > group->width())
                faults << QStringLiteral("%1 caption \"%2\" is cut: %3 px in %4").arg(Where(w), title).arg(need).arg(group->width());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            const QString text = Plain(button->text());
            if (text.isEmpty())
                continue;
            const int need = qobject_cast<QPushButton *>(w) ? fm.horizontalAdvance(text) + 8 : button->sizeHint().width();
            if (need > button->width())
                faults << QStringLiteral("%1 \"%2\" is cut: %3 px in %4").arg(Where(w), text).arg(need).arg(button->width());
        }
    }
    // No two visible controls of one box overlap, wherever they sit inside it (a plain panel that
    // only holds rows is looked through). A float spin edit holds its own minimum height, one pixel
    // more than the row pitch: it may share that one border line with the row below.
    QList<QWidget *> boxes{panel};
    for (QWidget *w : all)
        if (w->isVisible() && qobject_cast<QGroupBox *>(w))
            boxes << w;
    for (QWidget *box : boxes) {
        QList<QWidget *> leaves;
        QList<QWidget *> open = box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        while (!open.isEmpty()) {
            QWidget *w = open.takeFirst();
            if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || w->objectName().startsWith(QLatin1String("qt_"))
                || Is_Key_Catcher(w))
                continue;
            if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("QFrame")
                && !w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) {
                open << w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
                continue;
            }
            if (auto *label = qobject_cast<QLabel *>(w); label && label->text().isEmpty() && label->pixmap().isNull())
                continue; // an empty label: a hint holder or a background, nothing drawn over the rows
            leaves << w;
        }
        for (int i = 0; i < leaves.size(); ++i)
            for (int j = i + 1; j < leaves.size(); ++j) {
                const QRect a(leaves[i]->mapTo(box, QPoint(0, 0)), leaves[i]->size());
                const QRect b(leaves[j]->mapTo(box, QPoint(0, 0)), leaves[j]->size());
                const QRect common = a.intersected(b);
                if (common.isEmpty())
                    continue;
                const bool spin = Is_Spin(leaves[i]) || Is_Spin(leaves[j]);
                if (spin && common.height() == 1)
                    continue;
                if (Is_Label_Over_Its_Button(leaves[i], leaves[j]) || Is_Label_Over_Its_Button(leaves[j], leaves[i]))
                    continue;
                faults << QStringLiteral("%1 overlaps %2 (%3)").arg(Where(leaves[i]), Where(leaves[j]), Rect_Text(common));
            }
    }
}

class CFG_Layout : public Program_In_Process<::testing::TestWithParam<const char *>>
{
protected:
    // The program from a program folder with the Russian file, its window at the default size
    // (the root panel at its design size, 100 %).
    void Start(const QString &language)
    {
        Start_With_Languages({QStringLiteral("Russkiy")}, language);
        // The root panel at its design size: 100 %.
        Form_Orvix->resize(800, 540 + Form_Orvix->height() - Form_Orvix->Panel_Orvix->height());
        Form_Orvix->Timer_ScaleTimer();
        QApplication::processEvents();
        ASSERT_EQ(Scale_Percent, 100);
        ASSERT_EQ(Form_Orvix->Panel_Orvix->size(), QSize(800, 540));
    }
};

} // namespace

TEST_P(CFG_Layout, NoPageCutsATextOrOverlapsItsControls)
{
    const QString language = QString::fromLatin1(GetParam());
    Start(language);
    ASSERT_EQ(Settings.Language, language);
    TForm_Orvix &f = *Form_Orvix;
    if (language == QLatin1String("Russkiy")) {
        ASSERT_EQ(CFG_Pages()->GroupBox_CFG_PG->title(), QString::fromUtf8("Переключение с бензина на газ"));
    }
    GEN_Select_Page(1);
    QApplication::processEvents();
    ASSERT_TRUE(f.Panel_CFG->isVisible());

    QWidget *const pages[10] = {f.Panel_CFG_RPM, f.Panel_CFG_PG, f.Panel_CFG_GP, f.Panel_CFG_GPG, f.Panel_CFG_GI,
                                f.Panel_CFG_PI, f.Panel_CFG_Map, f.Panel_CFG_Sensor, f.Panel_CFG_Fac, f.Panel_CFG_Car};
    QStringList faults;
    // The overview: the big icons' captions.
    Config_Editor_Data.CFG_Page_Lock = false;
    Config_Commands_Instance().CFG_Page_Show(0);
    QApplication::processEvents();
    for (QLabel *caption : f.Panel_CFG->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (caption->isVisible() && !caption->text().isEmpty()
            && QFontMetrics(caption->font()).horizontalAdvance(caption->text()) > caption->width())
            faults << QStringLiteral("overview caption \"%1\" is cut").arg(caption->text());
    const auto check = [&](int n, const QString &view) {
        QApplication::processEvents();
        QStringList page_faults;
        Layout_Faults(pages[n - 1], page_faults);
        for (const QString &fault : page_faults)
            faults << QStringLiteral("page %1%2: %3").arg(n).arg(view.isEmpty() ? QString() : QLatin1Char(' ') + view, fault);
    };
    for (int n = 1; n <= 10; ++n) {
        Config_Commands_Instance().CFG_Page_Show(std::int16_t(n));
        QApplication::processEvents();
        ASSERT_EQ(Config_Editor_Data.CFG_Page_Current, n);
        ASSERT_TRUE(pages[n - 1]->isVisible()) << n;
        if (n == 9) {
            // Both views of the correction factors.
            const bool diagram = FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->isChecked();
            for (bool on : {diagram, !diagram}) {
                FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->setChecked(on);
                FAC_View_Switch();
                ASSERT_EQ(FAC_Diagram_Page().Image_FAC->isVisible(), on);
                check(n, on ? QStringLiteral("(diagram)") : QStringLiteral("(numeric)"));
            }
            FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->setChecked(diagram);
            FAC_View_Switch();
            // The key catcher is wholly out of sight, not half shown over the page.
            const QWidget *key = FAC_Diagram_Page().Edit_FAC_Key;
            if (!key->parentWidget()->rect().intersected(key->geometry()).isEmpty())
                faults << QStringLiteral("page 9: the key catcher shows at %1").arg(Rect_Text(key->geometry()));
            continue;
        }
        check(n, QString());
        if (n == 8) {
            // The SOFTWARE type's panel in the options' place, and the mode button of later firmware.
            const QList<QWidget *> software{GLS_Group_Page()->Panel_CFG_GLS_SoftWare, GLS_Group_Page()->Button_CFG_GLS_SW_Mode, GLS_Group_Page()->Label_CFG_GLS_SW_Mode};
            QList<bool> shown;
            for (QWidget *w : software)
                shown << w->isVisibleTo(w->parentWidget());
            const bool options = GLS_Group_Page()->Panel_CFG_GLS_Option->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor);
            GLS_Group_Page()->Panel_CFG_GLS_Option->hide();
            for (QWidget *w : software)
                w->show();
            check(n, QStringLiteral("(software level sensor)"));
            GLS_Group_Page()->Panel_CFG_GLS_Option->setVisible(options);
            for (int i = 0; i < software.size(); ++i)
                software[i]->setVisible(shown[i]);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << language.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CFG_Layout, ::testing::Values("English", "Russkiy"));

TEST_F(CFG_Layout, ControlsGreyedWhileAChangeWaitsLookGreyed)
{
    // The program folder with its temperature tables (named after the program), connected, with
    // "Send_Immediately" on: one step of the petrol-to-gas temperature greys the controls of every
    // other parameter, and they are drawn in the greyed colours, not in the user's text colour.
    Start(QStringLiteral("English"));
    const QString name = Program_Name_Of(QCoreApplication::applicationFilePath());
    for (const char *ext : {".dat", ".dat1", ".dat2"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVIX_PROGRAM_DIR "/ORVIX 5") + QLatin1String(ext),
                                QDir::currentPath() + QLatin1Char('/') + name + QLatin1String(ext)));
    GEN_Select_Page(1);
    Config_Commands_Instance().CFG_Page_Show(2);
    QApplication::processEvents();
    Link_Connected = true;
    const bool send_immediately = Settings.Send_Immediately;
    Settings.Send_Immediately = true;
    CFG_Transfer.CFG_Controls_Ready = true;
    ASSERT_TRUE(CFG_Pages()->EditFloat_CFG_PDiffPG->isEnabled());
    ASSERT_TRUE(CFG_Pages()->CheckBox_CFG_PrechOnPG->isEnabled());

    CFG_Pages()->EditFloat_CFG_TVapPG->SPF_Step_Up();
    QApplication::processEvents();
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_TVapPG->isEnabled()) << "the changed parameter's own edit stays usable";
    for (QWidget *other : std::initializer_list<QWidget *>{CFG_Pages()->EditFloat_CFG_PDiffPG, CFG_Pages()->CheckBox_CFG_PrechOnPG}) {
        EXPECT_FALSE(other->isEnabled()) << other->objectName().toStdString();
        const QPalette p = other->palette();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role))
                << other->objectName().toStdString() << " role " << int(role);
    }
    CFG_Timer_Transmit()->stop();
    Link_Connected = false;
    Settings.Send_Immediately = send_immediately;
}

TEST_F(CFG_Layout, BothPolaritySignsAreDrawnAtStart)
{
    // Page 6 shows a plus beside the positive box and a minus beside the negative box from the start.
    Start(QStringLiteral("English"));
    for (QLabel *sign : {CFG_Pages()->Image_CFG_PI_Polar_Pos, CFG_Pages()->Image_CFG_PI_Polar_Neg}) {
        ASSERT_FALSE(sign->pixmap().isNull()) << sign->objectName().toStdString();
        const QImage image = sign->pixmap().toImage();
        // The horizontal bar of both signs crosses the middle of the picture.
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::black))
            << sign->objectName().toStdString();
    }
}

TEST_F(CFG_Layout, EveryPageDrawsItsOwnPicture)
{
    // The main window on its calibration page, the RPM table, and every configuration page (the
    // level-sensor group in both its panels, the correction factors in both views): each draws a
    // picture of its own. With ORVIX_SHOT_DIR set the pictures are saved there under the page's
    // name, so two builds of the window can be compared pixel for pixel.
    Start(QStringLiteral("English"));
    TForm_Orvix &f = *Form_Orvix;
    const QString dir = qEnvironmentVariable("ORVIX_SHOT_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    QStringList names;
    QList<QImage> pictures;
    const auto take = [&](const QString &name) {
        QApplication::processEvents();
        const QImage picture = f.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        if (!pictures.isEmpty()) {
            EXPECT_NE(picture, pictures.last()) << name.toStdString() << " looks as " << names.last().toStdString();
        }
        names << name;
        pictures << picture;
        if (!dir.isEmpty()) {
            EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
        }
    };
    GEN_Select_Page(0);
    take(QStringLiteral("main_clb"));
    GEN_Select_Page(2);
    take(QStringLiteral("main_tab"));
    GEN_Select_Page(1);
    Config_Editor_Data.CFG_Page_Lock = false;
    CFG_Page_Show(0);
    take(QStringLiteral("cfg_overview"));
    for (int n = 1; n <= 10; ++n) {
        CFG_Page_Show(std::int16_t(n));
        ASSERT_EQ(Config_Editor_Data.CFG_Page_Current, n);
        if (n == 9) {
            const bool diagram = FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->isChecked();
            for (bool on : {diagram, !diagram}) {
                FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->setChecked(on);
                FAC_View_Switch();
                take(QStringLiteral("cfg_page_9_%1").arg(on ? QStringLiteral("diagram") : QStringLiteral("numeric")));
            }
            FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->setChecked(diagram);
            FAC_View_Switch();
            continue;
        }
        take(QStringLiteral("cfg_page_%1").arg(n));
        if (n == 8) {
            const bool options = GLS_Group_Page()->Panel_CFG_GLS_Option->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor);
            const bool software = GLS_Group_Page()->Panel_CFG_GLS_SoftWare->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor);
            GLS_Group_Page()->Panel_CFG_GLS_Option->setVisible(!options);
            GLS_Group_Page()->Panel_CFG_GLS_SoftWare->setVisible(!software);
            take(QStringLiteral("cfg_page_8_other_panel"));
            GLS_Group_Page()->Panel_CFG_GLS_Option->setVisible(options);
            GLS_Group_Page()->Panel_CFG_GLS_SoftWare->setVisible(software);
        }
    }
}
