/*
 * Paints the injector polarity pictures and puts them on labels of the configuration pages. The
 * image routines draw at fixed coordinates on an image filled with the button colour and need no
 * page. The draw routines take the label's size, have the image painted and hand it over as a
 * pixmap; they return at once while the main window or the pages are absent.
 */
#include "config/cfg_polarity.h"
#include "config/config_implementation_class.h"

#include "config/cfg_page_controls.h"
#include "core_ui/user_font.h"
#include "mainwindow/form_orvix.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>

namespace {

QColor Button_Face()
{
    return QApplication::palette().color(QPalette::Button);
}

QImage Face_Image(int width, int height)
{
    // At least 1 by 1, because a QPainter cannot paint on an empty image.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    image.fill(Button_Face());
    return image;
}

void Show(QLabel *label, const QImage &image)
{
    if (label)
        label->setPixmap(QPixmap::fromImage(image));
}

QSize Size_Of(QLabel *label, int fallback_w, int fallback_h)
{
    // A missing label, or one at most 1 pixel wide or high, gives the fallback size.
    if (!label || label->width() <= 1 || label->height() <= 1)
        return {fallback_w, fallback_h};
    return label->size();
}

} // namespace

QImage PI_Polarity_Pulse_Image(int width, int height, bool positive)
{
    QImage image = Face_Image(width, height);
    QPainter p(&image);
    QPen pen(Qt::red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    // Image y grows downwards, so base 40 with top 10 draws a pulse that rises, and base 10 with
    // top 40 one that drops.
    const int base = positive ? 40 : 10;
    const int top = positive ? 10 : 40;
    const QPoint points[] = {{0, base}, {30, base}, {30, top}, {50, top}, {50, base}, {image.width(), base}};
    p.drawPolyline(points, 6);
    return image;
}

QImage PI_Polarity_Sign_Image(int width, int height, bool plus, TColor colour)
{
    QImage image = Face_Image(width, height);
    QPainter p(&image);
    p.setPen(QPen(TColor_To_QColor(colour), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(0, 7, 14, 7);
    // The minus is the plus without its upright; the coordinates 0 to 14 just fill the 15 by 15
    // fallback.
    if (plus)
        p.drawLine(7, 0, 7, 14);
    return image;
}

void PI_Polarity_Pulse_Pos_Draw()
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    const QSize s = Size_Of(CFG_Pages()->Image_CFG_PI_Polarity, 80, 50);
    Show(CFG_Pages()->Image_CFG_PI_Polarity, PI_Polarity_Pulse_Image(s.width(), s.height(), true));
}

void PI_Polarity_Pulse_Neg_Draw()
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    const QSize s = Size_Of(CFG_Pages()->Image_CFG_PI_Polarity, 80, 50);
    Show(CFG_Pages()->Image_CFG_PI_Polarity, PI_Polarity_Pulse_Image(s.width(), s.height(), false));
}

void Config_Editor_Implementation::PI_Polarity_Pos_Draw(TColor colour)
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    const QSize s = Size_Of(CFG_Pages()->Image_CFG_PI_Polar_Pos, 15, 15);
    Show(CFG_Pages()->Image_CFG_PI_Polar_Pos, PI_Polarity_Sign_Image(s.width(), s.height(), true, colour));
}

void PI_Polarity_Pos_Draw(TColor colour) { Config_Editor_Implementation::Instance().PI_Polarity_Pos_Draw(colour); }

void PI_Polarity_Neg_Draw(TColor colour)
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    const QSize s = Size_Of(CFG_Pages()->Image_CFG_PI_Polar_Neg, 15, 15);
    Show(CFG_Pages()->Image_CFG_PI_Polar_Neg, PI_Polarity_Sign_Image(s.width(), s.height(), false, colour));
}
