// Pictures of the per-cylinder displays on an X server (ORVIX_XVFB_SHOT_DIR): the indicator
// column with four cylinders, the injector page's ratio and lock boxes, the same page with an
// injector's picture over the timing edits, the interactive view's two injector widgets, and the
// manual injection panel.

#include "config/config_implementation.h"
#include "config/cfg_page_controls.h"
#include "config/injector_ratios_locks.h"
#include "config/config_implementation_class.h"
#include "injector_test_form.h"

#include "support/temp_program_dir.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <QWindow>

namespace {

// Renders parts of the real main window into PNG files and checks a few facts about them on the
// way. The fixture opens the window on an X server and picks the output directory. Its one test
// then walks that window through its states in a fixed order, saving a picture at each stage. The
// stages share the program's global state: live values set for the indicator column are read again
// by the interactive view's labels near the end, so a stage can't be moved or dropped without
// checking what later ones take from it.
class Injector_Pictures : public Injector_Form_Test
{
protected:
    void SetUp() override
    {
        Injector_Form_Test::SetUp();
        out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
        // The skip leaves SetUp at once and the test body isn't run, but TearDown still is. The
        // base SetUp has to come first for that reason: TearDown closes the window and puts back
        // the values saved there.
        if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "only on an X server";
        QDir().mkpath(out);
        Main_Work_Area_Fix(QRect(0, 0, 1280, 1024));
        form->resize(816, 598);
        form->show();
        // windowHandle() is null until the native window exists, so it is tested before
        // isExposed(). A timeout is fatal here, which also keeps the test body from running.
        ASSERT_TRUE(Wait_Until([&] { return form->windowHandle() && form->windowHandle()->isExposed(); },
                               Event_Timeout, "the main window on the screen"));
        form->Timer_ScaleTimer(); // the design size, as the program shows it by default
        // The indicator column's injector panels where the layout puts them.
        GEN_Set_Design_Rect(form->Panel_GEN_PI, 0, 200, 168, 110);
        // The panel above ends at 200 + 110 = 310, so this one starts 24 units below it. Both
        // replace the lower, 86-high rectangles of the base fixture.
        GEN_Set_Design_Rect(form->Panel_GEN_GI, 0, 334, 168, 110);
    }

    // The control as it is on the screen, saved under the name.
    QImage Save(QWidget *w, const char *name)
    {
        // Pending layout and resize events are handled before the grab, otherwise the picture
        // could show the state before the last change.
        QCoreApplication::processEvents();
        const QImage picture = w->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // The image format follows from the name's suffix. A failed save is reported without
        // ending the test, so the remaining pictures are still made.
        EXPECT_TRUE(picture.save(out + QLatin1Char('/') + QLatin1String(name))) << name;
        return picture;
    }

    QString out;
};

// Pixels of a picture that are not the colour at its corner.
int Marked(const QImage &picture, const QRect &area)
{
    // The top-left pixel stands for the background, so the count means something only if nothing
    // is drawn in that corner. The picture must not be null.
    const QRgb ground = picture.pixel(0, 0);
    int n = 0;
    // bottom() and right() are the last row and column inside a QRect, hence the <=: top 10 with
    // height 5 covers rows 10 to 14. Points outside the picture are skipped, not counted.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.valid(x, y) && picture.pixel(x, y) != ground)
                ++n;
    return n;
}

TEST_F(Injector_Pictures, XvfbColumnPageViewAndManualInjection)
{
    // The column with live values.
    Injector_Panels_Rebuild();
    Gas_Buttons_Enable(true);
    ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(true));
    Live.Live_Work_Mode = 4;
    // The arrays are used from index 1. Cylinder 1 gets 4050 and 5400, cylinder 4 gets 4500 and
    // 6000.
    for (int c = 1; c <= 4; ++c) {
        Live.Live_Petrol_Shown[c] = 3900 + 150 * c;
        Live.Live_Gas_Shown[c] = 5200 + 200 * c;
    }
    Live.Live_Petrol_Shown[3] = 0; // cylinder 3 held on petrol
    Cylinder_Gas_Button_Set(1, true);
    Cylinder_Gas_Button_Set(2, true);
    Cylinder_Gas_Button_Set(4, true);
    Gas_Buttons_Any_Down();
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    const QImage column = Save(form->Panel_GEN_Ind, "column.png");
    // Every row of both panels shows something (labels, bars, buttons).
    for (QFrame *panel : {form->Panel_GEN_PI, form->Panel_GEN_GI})
        for (int k = 0; k < 4; ++k) {
            // The labels of one panel give the row positions for both, so the check relies on both
            // having the same row layout. Adding the panel's position turns a label's place into
            // one in the column's picture: a row at 20 in a panel at 334 is looked for at 354.
            const QRect row = form->GEN_PI_Label_1[std::size_t(k)]->geometry().translated(panel->pos());
            EXPECT_GT(Marked(column, QRect(row.x(), row.y(), panel->width() - 8, row.height())), 20) << k;
        }

    // The injector page with its ratio and lock boxes (cylinder 3 locked).
    Config_Object.Gas_Injectors_Lock = 0x04;
    // The mask has to be set before this call. 0x04 is bit 2 counted from 0, which is the third
    // cylinder and the box with index 2 checked below.
    GI_Lock_Show();
    Config_Commands_Instance().CFG_Page_Show(5);
    form->Button_CFG->click();
    form->Panel_CFG_GI->show();
    Save(form->Panel_CFG_GI, "page_5.png");
    EXPECT_TRUE(CFG_Pages()->CFG_GI_Block_Box[2]->isChecked());

    // The type list's picture over the timing edits.
    auto program = std::make_unique<Temp_Program_Dir>();
    program->Make(QStringLiteral("Injectors"));
    {
        QImage injector(120, 90, QImage::Format_RGB32);
        injector.fill(QColor(0xEC, 0xEF, 0xF1));
        QPainter p(&injector);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x45, 0x5A, 0x64));
        p.drawRoundedRect(40, 10, 40, 60, 6, 6);
        p.setBrush(QColor(0xFF, 0xC1, 0x07));
        p.drawRect(52, 70, 16, 14);
        // Painting has to be finished before the image is written to the file.
        p.end();
        // The file's base name is the same as the list entry highlighted below.
        ASSERT_TRUE(injector.save(program->filePath(QStringLiteral("Injectors/MATRIX.jpg")), "JPG"));
    }
    // If the page already has the box, nothing is created and the list of made widgets stays
    // empty.
    QComboBox *combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox_CFG_GI_Type"));
    QList<QWidget *> made;
    if (!combo) {
        combo = new QComboBox(CFG_Pages()->GroupBox_CFG_GI);
        combo->setObjectName(QStringLiteral("ComboBox_CFG_GI_Type"));
        combo->setGeometry(100, 30, 130, 22);
        combo->addItems({QStringLiteral("VALTEK 3 Om"), QStringLiteral("MATRIX")});
        combo->show();
        made << combo;
        int y = 60;
        for (const char *name : {"EditFloat_CFG_GI_ImpStart", "EditFloat_CFG_GI_ImpDC", "Edit_CFG_GI_ImpFreq",
                                 "UpDown_CFG_GI_ImpFreq", "EditFloat_CFG_GI_PCM_Fac", "EditFloat_CFG_GI_Season"}) {
            auto *edit = new QLineEdit(QStringLiteral("1.00"), CFG_Pages()->GroupBox_CFG_GI);
            // The object names matter, because the edits are looked up by name further down.
            edit->setObjectName(QLatin1String(name));
            edit->setGeometry(150, y, 80, 20);
            edit->show();
            made << edit;
            y += 24;
        }
    }
    // The page's own box is filled at start-up; here it holds two names, one with a picture.
    if (combo->findText(QStringLiteral("MATRIX")) < 0) {
        combo->clear();
        combo->addItems({QStringLiteral("VALTEK 3 Om"), QStringLiteral("MATRIX")});
    }
    for (const char *name : {"EditFloat_CFG_GI_ImpStart", "EditFloat_CFG_GI_ImpDC", "Edit_CFG_GI_ImpFreq",
                             "UpDown_CFG_GI_ImpFreq", "EditFloat_CFG_GI_PCM_Fac", "EditFloat_CFG_GI_Season"})
        if (QWidget *edit = form->findChild<QWidget *>(QLatin1String(name)))
            edit->show();
    // Moves only the highlight in the drop-down list. The box's own current index is left alone,
    // as when the user points at an entry without choosing it.
    combo->view()->setCurrentIndex(combo->model()->index(combo->findText(QStringLiteral("MATRIX")), 0));
    Config_Editor_Implementation::Instance().Injector_Picture_Show();
    ASSERT_TRUE(CFG_Pages()->Image_CFG_GI_Type);
    EXPECT_TRUE(CFG_Pages()->Image_CFG_GI_Type->isVisible());
    Save(form->Panel_CFG_GI, "page_5_type_picture.png");
    ComboBox_CFG_GI_TypeCloseUp();
    program.reset();
    // Deletes just the widgets made above. A deleted child leaves its parent, so closing the
    // window doesn't delete it a second time.
    qDeleteAll(made);

    // The interactive view's injector widgets.
    Settings.F1_Design = true;
    F1_Widgets_Create();
    // The flags count from 0 and the panels below from 1. The base TearDown puts the saved flags
    // back.
    F1_View.Design.F1_Widget_Present[0] = true;
    F1_View.Design.F1_Widget_Present[1] = true;
    // Without a parent the panel becomes a window of its own, hidden until it is shown again, and
    // the main window no longer owns it.
    form->Panel_GEN->setParent(nullptr);
    form->Panel_GEN->setWindowFlag(Qt::FramelessWindowHint);
    form->Panel_GEN->resize(772, 450);
    form->Panel_GEN->setAutoFillBackground(true);
    {
        QPalette palette = form->Panel_GEN->palette();
        palette.setColor(QPalette::Window, TColor_To_QColor(F1_View.Design.Creator.Panel_Color));
        form->Panel_GEN->setPalette(palette);
    }
    form->Panel_GEN->show();
    F1_Scale_Update();
    F1_Widget_Panel(1)->setGeometry(40, 60, 300, 200);
    F1_Widget_Panel(2)->setGeometry(400, 60, 300, 200);
    F1_Widget_Panel(1)->show();
    F1_Widget_Panel(2)->show();
    // Only direct children are resized to fill the 300 by 200 panel; labels nested deeper keep
    // their geometry.
    for (int n : {1, 2})
        for (QLabel *picture : F1_Widget_Panel(n)->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            picture->setGeometry(0, 0, 300, 200);
    Injector_Panels_Rebuild();
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    Gas_Buttons_Visibility_Refresh();
    ASSERT_TRUE(Wait_Until([&] { return form->Panel_GEN->windowHandle() && form->Panel_GEN->windowHandle()->isExposed(); },
                           Event_Timeout, "the view on the screen"));
    Save(form->Panel_GEN, "view_injectors.png");
    // Row 0 is cylinder 1, shown in thousandths with two decimals: 5200 + 200 = 5400 gives 5.40,
    // and 3900 + 150 = 4050 gives 4.05 on the next line.
    EXPECT_EQ(form->F1_Gas_Rows[0].Data.Label->text(), QStringLiteral("5.40"));
    EXPECT_EQ(form->F1_Petrol_Rows[0].Data_2.Label->text(), QStringLiteral("4.05"));
    form->Panel_GEN->hide();
    // Gives the panel back to an owner inside the main window, so that it is destroyed with it.
    form->Panel_GEN->setParent(form->Panel_Orvix);
    Settings.F1_Design = false;

    // Manual injection.
    GEN_Inject_Set_Overlay_Create();
    form->Menu_Tools_Stroke->setChecked(true);
    Config_Editor_Implementation::Instance().Inject_Set_Panel_Build();
    Save(form->Panel_Orvix, "manual_injection.png");
    form->Menu_Tools_Stroke->setChecked(false);
    Config_Editor_Implementation::Instance().Inject_Set_Panel_Build();
}

} // namespace
