#pragma once

// The service report page drawn as printed: texts as text (edits, values, memos word-wrapped),
// no Today buttons, a white margin strip and no bevels. The same drawing feeds the printer, the
// PDF-file printer and the print view window.

#include "service/prn_page.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

struct PRN_Pictures
{
    QImage Logo;         // the firm logo of the About window (null: none)
    QImage Service_Logo; // the service-logo file (null: not selected or missing)
};

// The page at 1:1 from the painter's origin.
void PRN_Page_Paint(QPainter &painter, const PRN_Page &page, const PRN_Pictures &pictures);

// Scale of the page on a device: fit keeps the page's shape inside the printable area; otherwise
// the device resolution over the screen's logical resolution.
double PRN_Print_Scale(const PRN_Page &page, bool fit, double device_dpi, double screen_dpi, double area_width,
                       double area_height);

// Prints the page on a paged device (a printer or a PDF writer). False when painting cannot start.
bool PRN_Print_On(QPagedPaintDevice &device, int device_dpi, const PRN_Page &page, const PRN_Pictures &pictures,
                  bool fit);

// The PDF-file printer: Print_Dir + the car file's base name + ".pdf", written atomically. False with
// `error` set when it cannot be written.
QString PRN_Pdf_Path(const QString &car_file_name);
bool PRN_Print_To_Pdf(const QString &path, const PRN_Page &page, const PRN_Pictures &pictures, bool fit,
                      QString &error);
// The name of the PDF-file printer in the printer list.
QString PRN_Pdf_Printer_Name();
