/*
 * Draws the report page model with a QPainter and writes it to a paged device or a PDF file. All
 * drawing is in page pixels: PRN_Print_On sets a scale and a pixel-sized font on the painter, and
 * PRN_Page_Paint then lays out pictures, group frames and item texts without knowing the device.
 * Texts other than the group titles go through Fitted_Text, which shrinks the font until they fit
 * their box. The PDF path wraps the same drawing in a QSaveFile, so the target is replaced only
 * after the page was drawn.
 */
#include "service/prn_print.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core_ui/user_font.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

Qt::Alignment Horizontal(PRN_Align a)
{
    switch (a) {
    case PRN_Align::Left: return Qt::AlignLeft;
    case PRN_Align::Center: return Qt::AlignHCenter;
    case PRN_Align::Right: break;
    }
    return Qt::AlignRight;
}

// Item places are relative to their group box, so its corner comes in as the origin; pictures and
// group boxes are placed on the page itself and use the zero default.
QRect Rect(const PRN_Rect &r, QPoint origin = {})
{
    return QRect(origin.x() + r.Left, origin.y() + r.Top, r.Width, r.Height);
}

// The smallest font a text shrinks to (a pixel of the page: the printer's vector text is still
// whole there); a text that does not fit even so is drawn past its box.
constexpr double Smallest_Font = 1;

// QFont reports a pixel size of -1 when it was set in points, so the result is in whichever unit
// the font uses; Font_Sized writes the size back in that same unit.
double Font_Size(const QFont &f) { return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF(); }

QFont Font_Sized(QFont f, double size)
{
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(size)));
    else
        f.setPointSizeF(size);
    return f;
}

// A line fits by its width (a box a pixel lower than the line is drawn past, as the screen does); a
// wrapped text by its width and its height.
bool Text_Fits(const QFont &f, const QPaintDevice *device, const QRectF &r, int flags, const QString &text)
{
    const QRectF need = QFontMetricsF(f, device).boundingRect(r, flags, text);
    return need.width() <= r.width() + 0.01 && (!(flags & Qt::TextWordWrap) || need.height() <= r.height() + 0.01);
}

// The text whole in its box: one that does not fit (wider, or wrapped taller) is drawn in the
// largest smaller font that fits; nothing is cut at the box's edge.
void Fitted_Text(QPainter &p, const QRect &r, int flags, const QString &text)
{
    const QFont font = p.font();
    // Measured as drawn: a hinted font's widths are rounded to whole pixels of the page, which at a
    // few pixels' size is far from the width the printer draws.
    QFont unhinted = font;
    // The unhinted copy is used for measuring and for every shrunken size; a text that fits at
    // once is drawn in the painter's own font.
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    QFont fitted = font;
    if (!text.isEmpty() && r.width() > 0 && !Text_Fits(unhinted, p.device(), r, flags, text)) {
        // Pixel sizes are whole numbers in Qt, so those fonts go down by 1; point sizes can go
        // down by halves.
        const double step = font.pixelSize() > 0 ? 1.0 : 0.5;
        double size = Font_Size(font);
        // A first guess from the width, then down a step at a time.
        const QRectF need = QFontMetricsF(unhinted, p.device()).boundingRect(r, flags, text);
        // A 12 pixel font needing 200 in a box 150 wide starts at 12 * 150 / 200 = 9. The min with
        // size - step makes sure the guess is at least one step smaller. A wrapped text that is
        // only too tall gives no width ratio and starts one step down.
        if (need.width() > r.width() && need.width() > 0)
            size = std::max(Smallest_Font, std::min(size - step, std::floor(size * r.width() / need.width() / step) * step));
        else
            size = std::max(Smallest_Font, size - step);
        fitted = Font_Sized(unhinted, size);
        // The lower limit ends the loop even when no size fits.
        while (size > Smallest_Font && !Text_Fits(fitted, p.device(), r, flags, text)) {
            size = std::max(Smallest_Font, size - step);
            fitted = Font_Sized(unhinted, size);
        }
    }
    // The painter's font is put back after drawing, otherwise one shrunken text would make all
    // later ones small.
    p.setFont(fitted);
    p.drawText(r, flags | Qt::TextDontClip, text);
    p.setFont(font);
}

void Text_Box(QPainter &p, const QRect &r, const QColor &bg, const QColor &fg, const QString &text,
              Qt::Alignment align, bool wrap = false)
{
    p.fillRect(r, bg);
    p.setPen(fg);
    const QRect inner = r.adjusted(2, 2, -2, -2);
    Fitted_Text(p, inner, int(align) | (wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine)), text);
}

} // namespace

// Expects the painter's scale and font to be set already; pen, brush and font changes are undone
// at the end. Painting order matters: the white margin strip covers the page colour, and group
// boxes come after the pictures, so they lie on top where they overlap.
void PRN_Page_Paint(QPainter &p, const PRN_Page &page, const PRN_Pictures &pictures)
{
    const QColor page_bg = TColor_To_QColor(page.Colors[PRN_Color_Page]);
    const QColor caption = TColor_To_QColor(page.Colors[PRN_Color_Caption]);
    const QColor data_bg = TColor_To_QColor(page.Colors[PRN_Color_Data_BG]);
    const QColor data_fg = TColor_To_QColor(page.Colors[PRN_Color_Data_Text]);
    p.save();
    p.fillRect(QRect(0, 0, page.Width, page.Height), page_bg);
    p.fillRect(QRect(0, 0, page.Margin, page.Height), Qt::white);
    for (const PRN_Group_Slot &pic : page.Pictures) {
        if (!pic.Group)
            continue;
        const QImage &image = pic.Group == 1 ? pictures.Logo : pictures.Service_Logo;
        const QRect r = Rect(pic.Place);
        if (!image.isNull())
            p.drawImage(r, image);
        else if (pic.Group == 15) {
            p.setPen(caption);
            Fitted_Text(p, r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                        QStringLiteral("The service logo file is not selected"));
        }
    }
    for (const PRN_Group_Slot &box : page.Group_Boxes) {
        if (!box.Group)
            continue;
        const QPoint o(box.Place.Left, box.Place.Top);
        const QRect frame = Rect(box.Place);
        p.setPen(caption);
        p.setBrush(Qt::NoBrush);
        // The frame's top line is lowered by half the title height so that it runs through the
        // middle of the title: with a height of 14 it starts 7 pixels down. The -1 on the right
        // and bottom keeps the one-pixel outline inside the box.
        const int fh = p.fontMetrics().height();
        p.drawRect(frame.adjusted(0, fh / 2, -1, -1));
        const QString title = PRN_Group_Caption(box.Group);
        if (!title.isEmpty()) {
            const QRect t(frame.left() + 8, frame.top(), p.fontMetrics().horizontalAdvance(title) + 6, fh);
            // Filling with the page colour interrupts the frame line behind the title; the 6 extra
            // pixels leave 3 on each side of the centred text.
            p.fillRect(t, page_bg);
            p.drawText(t, Qt::AlignCenter, title);
        }
        const PRN_Group_Record &g = page.Groups[box.Group];
        // Draws the used slots of one pool that belong to this group, so an item whose group has
        // no box on the page is not drawn.
        const auto in_box = [&](const auto &pool, auto draw) {
            for (const PRN_Item_Slot &s : pool)
                if (s.Item && PRN_Item_Group(s.Item) == box.Group)
                    draw(s);
        };
        in_box(page.Labels, [&](const PRN_Item_Slot &s) {
            p.setPen(caption);
            Fitted_Text(p, Rect(s.Place, o), Horizontal(g.Align_Caption) | Qt::AlignVCenter, s.Text);
        });
        in_box(page.Edits, [&](const PRN_Item_Slot &s) {
            Text_Box(p, Rect(s.Place, o), data_bg, data_fg, s.Text, Qt::AlignLeft | Qt::AlignVCenter);
        });
        in_box(page.Values, [&](const PRN_Item_Slot &s) {
            Text_Box(p, Rect(s.Place, o), data_bg, data_fg, s.Text, Horizontal(g.Align_Data) | Qt::AlignVCenter);
        });
        in_box(page.Memos, [&](const PRN_Item_Slot &s) {
            // The line characters are turned back into line breaks, and CR LF pairs become a
            // single LF, so that each break is drawn once.
            Text_Box(p, Rect(s.Place, o), data_bg, data_fg, PRN_Line_To_Memo(s.Text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                     Horizontal(g.Align_Data) | Qt::AlignTop, true);
        });
        // The table rows depend on the headers: without them, or without the box of group 10, no
        // row is drawn.
        if (box.Group == 10 && page.Headers) {
            static const char *heads[4] = {"N", "Data", "Date", "Signature"};
            p.setPen(caption);
            for (int i = 0; i < 4; ++i)
                Fitted_Text(p, Rect(page.Header_Place[i], o), Qt::AlignCenter, QString::fromLatin1(heads[i]));
            for (std::size_t r = 0; r < page.Rows.size(); ++r) {
                const PRN_ST_Row &row = page.Rows[r];
                p.setPen(caption);
                Fitted_Text(p, Rect(row.Number, o), Qt::AlignCenter, QString::number(r + 1));
                for (int c = 0; c < 3; ++c)
                    Text_Box(p, Rect(row.Cell_Place[c], o), data_bg, data_fg, row.Cell[c],
                             Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
    }
    p.restore();
}

// With fit, the smaller ratio wins so that both sides stay within the area: a 790 x 1120 page on
// 1580 x 2800 gives min(2.0, 2.5) = 2.0. Otherwise a page pixel keeps its screen size, for example
// 300 / 96 = 3.125 device dots.
double PRN_Print_Scale(const PRN_Page &page, bool fit, double device_dpi, double screen_dpi, double area_width,
                       double area_height)
{
    if (fit)
        return std::min(area_width / std::max(1, page.Width), area_height / std::max(1, page.Height));
    return device_dpi / (screen_dpi > 0 ? screen_dpi : 96.0);
}

bool PRN_Print_On(QPagedPaintDevice &device, int device_dpi, const PRN_Page &page, const PRN_Pictures &pictures,
                  bool fit)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double screen_dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    const double scale = PRN_Print_Scale(page, fit, device_dpi, screen_dpi, device.width(), device.height());
    p.scale(scale, scale);
    // Texts measured at screen resolution, so the boxes keep their proportions at any scale.
    QFont font = User_Font();
    // A font set in pixels has no positive point size, and 8 points stand in for it.
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 8);
    QFont screen_font = font;
    // The size is fixed in page pixels, 8 points at 96 dpi giving 10.67, rounded to 11. A point
    // size would be resolved against the device's own resolution and then enlarged again by the
    // painter's scale.
    screen_font.setPixelSize(std::max(1, qRound(font.pointSizeF() * screen_dpi / 72.0)));
    p.setFont(screen_font);
    PRN_Page_Paint(p, page, pictures);
    return p.end();
}

QString PRN_Pdf_Path(const QString &car_file_name)
{
    // Only the last suffix is dropped, so "car.v2.ini" gives "car.v2". The folder is joined
    // without a separator, so Print_Dir has to end with one.
    QString base = QFileInfo(car_file_name).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Service");
    return Print_Dir + base + QLatin1String(".pdf");
}

QString PRN_Pdf_Printer_Name() { return QStringLiteral("PDF file"); }

bool PRN_Print_To_Pdf(const QString &path, const PRN_Page &page, const PRN_Pictures &pictures, bool fit,
                      QString &error)
{
    // Written through a temporary file; a named pipe or a device under the name is refused.
    if (!File_Writable_Name(path, &error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        // The inner block destroys the writer before the commit, so nothing still uses the file
        // when it is renamed.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Page size and margins have to be set before drawing, because PRN_Print_On takes the fit
        // area from the device's width and height.
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        writer.setTitle(QFileInfo(path).completeBaseName());
        if (!PRN_Print_On(writer, writer.resolution(), page, pictures, fit)) {
            error = QStringLiteral("The PDF file cannot be drawn");
            // Drops the temporary file's content, so an existing PDF under this name stays as it
            // was.
            file.cancelWriting();
            return false;
        }
    }
    // Write errors met while drawing, such as a full disk, also surface here, as QSaveFile then
    // refuses to commit.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
