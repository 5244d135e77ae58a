/*
 * Lets the user try a calibration line by hand: three spin boxes give two gas times and a petrol
 * time, and the results appear as text and on the diagram. The inputs are written into the shared
 * run object returned by ACB_Innov(), replacing the values it held. The text functions work from
 * their arguments alone and leave that object untouched.
 */
#include "calibration/form_dc.h"

#include "calibration/acb_innov.h"
#include "calibration/clb_page.h"
#include "mainwindow/control_make.h"

#include <QLabel>
#include <QSpinBox>

namespace {

using Fixed_Controls::Make;

// Sets the range before the value, since the default maximum of 99 would cut 2000 down. Zero is
// allowed, so the calculation can be given zero times.
QSpinBox *Input(QWidget *parent, const char *name, int y, int value, int step)
{
    auto *s = Make<QSpinBox>(parent, name, 70, y, 90, 24);
    s->setRange(0, 32000);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

} // namespace

// The single petrol time is passed for both petrol arguments, just as DC_Apply stores it in both
// petrol fields of the run.
QString DC_Calc_a_Text(std::int32_t g50, std::int32_t g1, std::int32_t petrol)
{
    return QStringLiteral("Calc \"a\" = ") + QString::number(ACB_Innov_Line_Of(petrol, petrol, g50, g1).A);
}

// Rounded to two decimals for display only, so 1.5 reads "1.50".
QString DC_Calc_F_Text(std::int32_t g50, std::int32_t g1, std::int32_t petrol)
{
    return QStringLiteral("Calc \"F\" = ") + QString::number(ACB_Innov_Line_Of(petrol, petrol, g50, g1).F, 'f', 2);
}

void Create_DC_Controls(QWidget &window, DC_Controls &c)
{
    window.resize(250, 150);
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.setWindowTitle(QStringLiteral("Diagram control"));
    c.Label_DC_G50 = Make<QLabel>(&window, "Label_DC_G50", 8, 8, 60, 24);
    c.Label_DC_G50->setText(QStringLiteral("G 50%"));
    c.UpDown_DC_G50 = Input(&window, "UpDown_DC_G50", 8, 2000, 100);
    c.Label_DC_G1 = Make<QLabel>(&window, "Label_DC_G1", 8, 36, 60, 24);
    c.Label_DC_G1->setText(QStringLiteral("G 1%"));
    c.UpDown_DC_G1 = Input(&window, "UpDown_DC_G1", 36, 4000, 10);
    c.Label_DC_Petrol = Make<QLabel>(&window, "Label_DC_Petrol", 8, 64, 60, 24);
    c.Label_DC_Petrol->setText(QStringLiteral("Petrol"));
    c.UpDown_DC_Petrol = Input(&window, "UpDown_DC_Petrol", 64, 3000, 100);
    c.Label_DC_Calc_a = Make<QLabel>(&window, "Label_DC_Calc_a", 8, 96, 234, 20);
    c.Label_DC_Calc_F = Make<QLabel>(&window, "Label_DC_Calc_F", 8, 120, 234, 20);
    DC_Controls *cp = &c;
    // Connected after the defaults are set, so creation calculates nothing and the result labels
    // stay empty until DC_Apply is first called.
    for (QSpinBox *s : {c.UpDown_DC_G50, c.UpDown_DC_G1, c.UpDown_DC_Petrol})
        QObject::connect(s, &QSpinBox::valueChanged, &window, [cp] { DC_Apply(*cp); });
}

// All three inputs are read again whichever one changed. Spin boxes report while typing, so
// entering 2500 digit by digit can apply 2, 25, 250 and then 2500.
void DC_Apply(DC_Controls &c)
{
    const std::int32_t g50 = c.UpDown_DC_G50->value(), g1 = c.UpDown_DC_G1->value(), petrol = c.UpDown_DC_Petrol->value();
    ACB_Innov_Class &run = ACB_Innov();
    run.Petrol_Support = run.Petrol_End = petrol;
    run.G50 = g50;
    run.G1 = g1;
    c.Label_DC_Calc_a->setText(DC_Calc_a_Text(g50, g1, petrol));
    c.Label_DC_Calc_F->setText(DC_Calc_F_Text(g50, g1, petrol));
    // Calc takes no arguments, so the fields above must be filled first; the diagram is redrawn
    // after it to show the new line.
    run.Calc();
    CLB_Page_Diagram_Draw();
}
