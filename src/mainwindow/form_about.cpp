/*
 * Shows a fixed-size window with a picture above and program and company texts below. The
 * constructor builds the widgets and then calls FormCreate, which picks, sizes and centres the
 * picture once. Showing the window applies the user font and fills the texts; gaining activation
 * fills the texts again, so changed settings or language appear without rebuilding the form.
 * Language lookups happen between LNG_Load and LNG_Free in FormActivate.
 */
#include "mainwindow/form_about.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "mainwindow/small_dialogs.h"

#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Null until a form is stored here; the constructor does not do that itself.
TForm_Software *Form_Software = nullptr;

namespace {

constexpr int Panel_Width = 429;
constexpr int Panel_Height = 185;
// The picture area runs from 8 to 118, and the text labels start at 124. The widest picture, 410
// of 429, still leaves 9 pixels at the left.
constexpr int Picture_Top = 8;
constexpr int Picture_Area_Height = 110;
constexpr int Picture_Max_Width = 410;

} // namespace

QImage About_Stock_Picture()
{
    QImage image(340, 110, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; the corners outside the rounded
    // card stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Card.
    QLinearGradient back(0, 0, 0, 110);
    back.setColorAt(0, QColor(250, 252, 255));
    back.setColorAt(1, QColor(208, 224, 242));
    p.setPen(QPen(QColor(70, 110, 160), 1.5));
    p.setBrush(back);
    // The rectangle is inset by 1 because half of the 1.5 pen falls outside it: the outline
    // reaches from 0.25 to 339.75 across and is not cut off at the image edge.
    p.drawRoundedRect(QRectF(1, 1, 338, 108), 10, 10);

    // Flame: an outer blue tongue and an inner light one.
    QPainterPath outer;
    // The curves return to their starting point at (52, 96), which closes the shape for filling.
    // The inner tongue does the same at (54, 90).
    outer.moveTo(52, 96);
    outer.cubicTo(22, 92, 18, 62, 36, 42);
    outer.cubicTo(44, 33, 46, 22, 42, 12);
    outer.cubicTo(64, 24, 78, 46, 74, 66);
    outer.cubicTo(80, 60, 82, 52, 80, 44);
    outer.cubicTo(92, 60, 90, 92, 52, 96);
    QLinearGradient flame(0, 12, 0, 96);
    flame.setColorAt(0, QColor(60, 140, 235));
    flame.setColorAt(1, QColor(18, 60, 150));
    // The card's pen is still set in the painter and would outline both tongues, so it is switched
    // off before they are drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(flame);
    p.drawPath(outer);
    QPainterPath inner;
    inner.moveTo(54, 90);
    inner.cubicTo(38, 86, 38, 68, 50, 56);
    inner.cubicTo(54, 64, 60, 66, 62, 60);
    inner.cubicTo(70, 70, 68, 88, 54, 90);
    p.setBrush(QColor(170, 215, 255));
    p.drawPath(inner);

    // Name and line.
    QFont name(QStringLiteral("DejaVu Sans"));
    // Sizes are in pixels, not points, so the text keeps its proportion to the fixed drawing
    // whatever the screen resolution.
    name.setPixelSize(44);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(name);
    p.setPen(QColor(20, 48, 110));
    p.drawText(QRectF(104, 14, 230, 54), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVIX"));
    p.setPen(QPen(QColor(60, 140, 235), 3));
    p.drawLine(QPointF(106, 70), QPointF(318, 70));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(14);
    p.setFont(line);
    p.setPen(QColor(40, 70, 120));
    p.drawText(QRectF(106, 74, 226, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("gas injection systems"));
    return image;
}

// Width and height are settled separately, so proportions may change: an 800 x 300 picture with
// firm_width 0 and firm_height 60 gives 410 x 60. Zero or negative settings count as unset.
QSize About_Picture_Size(QSize picture, int firm_width, int firm_height)
{
    int width = firm_width > 0 ? firm_width : picture.width();
    int height = firm_height > 0 ? firm_height : picture.height();
    width = std::clamp(width, 0, Picture_Max_Width);
    height = std::clamp(height, 0, Picture_Area_Height);
    return QSize(width, height);
}

TForm_Software::TForm_Software(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Software"), QString(), QString(), parent)
{
    // CustomizeWindowHint drops the default title bar set, so just the listed hints apply and
    // there are no minimize or maximize buttons. Qt::Window keeps the form a separate window even
    // with a parent.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Panel_Width, Panel_Height);
    Panel_Software = new QFrame(this);
    Panel_Software->setObjectName(QStringLiteral("Panel_Software"));
    Panel_Software->setGeometry(0, 0, Panel_Width, Panel_Height);

    Image_Firm = new QLabel(Panel_Software);
    Image_Firm->setObjectName(QStringLiteral("Image_Firm"));
    // The pixmap is stretched to the label, so the geometry set in FormCreate decides the size
    // shown.
    Image_Firm->setScaledContents(true);
    const auto label = [this](const char *name, int top) {
        auto *l = new QLabel(Panel_Software);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(12, top, 200, 18);
        return l;
    };
    Label_Name = label("Label_Name", 124);
    Label_Version = label("Label_Version", 142);
    Label_Date = label("Label_Date", 160);
    Label_About = new QLabel(Panel_Software);
    Label_About->setObjectName(QStringLiteral("Label_About"));
    // The text includes settings values; as plain text, any markup in them appears as typed
    // characters.
    Label_About->setTextFormat(Qt::PlainText);
    Label_About->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label_About->setWordWrap(true);
    // Placed from the bottom right corner: left 213, top 126. The left-hand labels end at 212, so
    // the two columns do not overlap.
    Label_About->setGeometry(Panel_Width - 208 - 8, Panel_Height - 53 - 6, 208, 53);
    // Comes after the widgets are made, since FormCreate uses the panel's width and the picture
    // label.
    FormCreate();
}

void TForm_Software::FormCreate()
{
    Image_Firm->setGeometry(50, Picture_Top, 340, Picture_Area_Height);
    QImage picture = About_Stock_Picture();
    QSize size = picture.size();
    if (Program_Name.toUpper() != Stock_Program_Name.toUpper()) {
        // A private-label build: its own picture, or none.
        picture = QImage();
        // Zero size is the result when the file cannot be opened or decoded, leaving an empty
        // label. The null format passed to load makes Qt detect the type from the content, not the
        // file name.
        size = QSize(0, 0);
        const QString path = Program_File_Path(Program_Dir, Program_Name + QStringLiteral("_firm.jpg"), true);
        QFile file;
        if (File_Open_Regular(path, file) == File_Read_Result::Read && picture.load(&file, nullptr))
            size = About_Picture_Size(picture.size(), Settings.Firm_Width, Settings.Firm_Height);
    }
    Image_Firm->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    // Centres the picture in its area and in the panel: 340 x 110 lands at left 44, top 8, while
    // 200 x 60 lands at left 114, top 33.
    const int top = (Picture_Area_Height - size.height()) / 2 + Picture_Top;
    const int left = (Panel_Software->width() - size.width()) / 2;
    Image_Firm->setGeometry(left, top, size.width(), size.height());
}

void TForm_Software::FormShow()
{
    Apply_User_Font(this, UF_All);
}

void TForm_Software::FormActivate()
{
    LNG_Load();
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Software")));
    // The English switch is read at each lookup, so all three captions follow the current setting.
    const auto text = [](const char *key) {
        const QString k = QString::fromLatin1(key);
        return Settings.English_Menu ? LNG_English_Or_Key(k) : LNG_Text_Or_Key(k);
    };
    Label_Name->setText(text("Name") + QStringLiteral(" : ") + Program_Name);
    Label_Version->setText(text("Version") + QStringLiteral(" : ") + QLatin1String(Program_Version_Text));
    Label_Date->setText(text("Date") + QStringLiteral(" : ") + QLatin1String(Program_Date_Text));
    LNG_Free();
    // Company lines are read from the settings at each call, and the credit line is appended just
    // when its setting is on.
    QString about = LNG_Bytes_To_Display(Settings.Firm_Box_Name) + Dialog_Line_Break
                    + LNG_Bytes_To_Display(Settings.Firm_Site);
    if (Settings.Program_Author)
        about += Dialog_Line_Break + QLatin1String(Program_Credit_Text);
    Label_About->setText(Text_Line_Breaks(about));
}

void TForm_Software::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
    FormActivate();
}

void TForm_Software::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well; the isActiveWindow test limits the
    // refill to gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}
