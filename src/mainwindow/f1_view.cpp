// The interactive view on the main window: its scale, the boxes (caption, data, picture and draw
// boxes) with their controls, the drawn shapes, the visibility conditions, the live refresh of the
// data boxes, the quick selection list, and the design file loaded onto and saved from the window.
#include "mainwindow/f1_view.h"
#include "mainwindow/main_window_implementation_class.h"

#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/interactive_view_config_interface.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "mainwindow/range_check_page.h"
#include "core_ui/general_ui.h"
#include "core_ui/on_screen_refresh.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/column_handlers.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/range_check.h"
#include "mainwindow/startup_deferral.h"
#include "mainwindow/work_mode.h"
#include "link/config_editor_data.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygon>
#include <QProgressBar>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Places and sizes in pixels stay within this range, whatever a design file says: nothing on the
// view is wider or further out than this, and no picture is made larger than the view.
constexpr int Pixel_Limit = 16384;

// The data items of the indicator column's click handlers (items 1..12; 6 has none).
constexpr const char *Item_Handlers[13] = {
    nullptr,
    "Label_GEN_RPMMouseDown",   "Label_GEN_GIMouseDown",   "Label_GEN_PIMouseDown",  "Label_GEN_PowerMouseDown",
    "Label_GEN_LSMouseDown",    nullptr,                   "Label_GEN_TVapMouseDown", "Label_GEN_TGasMouseDown",
    "Label_GEN_TInMouseDown",   "Label_GEN_PVapMouseDown", "Label_GEN_PCollMouseDown", "Label_GEN_PDiffMouseDown",
};

// Unit and sensor texts, in the order of F1_View.F1_Unit_Texts.
constexpr const char *Unit_Keys[7] = {"Dim_RPM_Short",    "Dim_MS_Short",      "Dim_Volt_Short",      "Dim_Bar_Long",
                                      "F1_DSG_Sensor_ON", "F1_DSG_Sensor_OFF", "F1_DSG_Function_Off"};

// Range-check rows of the data items 1..12 (0: not checked).
constexpr int Item_Range_Row[13] = {0, 0, 0, 0, 6, 0, 0, 1, 2, 0, 3, 4, 5};

QFrame *Gen()
{
    return Form_Orvix ? Form_Orvix->Panel_GEN : nullptr;
}

QFrame *List_Panel()
{
    QFrame *gen = Gen();
    return gen ? gen->findChild<QFrame *>(QStringLiteral("Panel_Gen_F1_CFG")) : nullptr;
}

QListWidget *List_Box()
{
    QFrame *gen = Gen();
    return gen ? gen->findChild<QListWidget *>(QStringLiteral("ListBox_Gen_F1_CFG")) : nullptr;
}

// A control of the main window by its object name. The data boxes ask after every status reply,
// so the control found is remembered as long as it lives, keeps its name and stays in the window.
template <class T>
T *Main_Control(const char *name)
{
    if (!Form_Orvix)
        return nullptr;
    static QHash<QString, QPointer<T>> found;
    const QString key = QLatin1String(name);
    QPointer<T> &slot = found[key];
    T *control = slot.data();
    if (control && control->objectName() == key && Form_Orvix->isAncestorOf(control))
        return control;
    control = Form_Orvix->findChild<T *>(key);
    slot = control;
    return control;
}

QString Unit_Source(int index)
{
    if (index >= 0 && index < F1_View.F1_Unit_Texts.size())
        return F1_View.F1_Unit_Texts.at(index);
    return LNG_Text(QLatin1String(Unit_Keys[index]));
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The entries 1..count of a counted string array.
QStringList Counted_Entries(const QStringList &counted)
{
    QStringList entries;
    if (counted.isEmpty())
        return entries;
    const int count = std::clamp(counted.at(0).toInt(), 0, int(counted.size()) - 1);
    for (int i = 1; i <= count; ++i)
        entries << counted.at(i);
    return entries;
}

// The text a configuration box of the main window shows, or the configuration's own value while
// the configuration page has no such box.
QString Combo_Text(const char *name, const QString &fallback)
{
    // A box that shows no entry yet (its list not filled) stands for the stored value.
    if (auto *combo = Main_Control<QComboBox>(name); combo && !combo->currentText().isEmpty())
        return combo->currentText();
    return fallback;
}

// Sets a configuration box of the main window to an entry; false when the window has none.
bool Combo_Set(const char *name, const QString &entry)
{
    auto *combo = Main_Control<QComboBox>(name);
    if (!combo)
        return false;
    Combo_Entry_Pick(combo, entry);
    return true;
}

// The text the configuration page's list of a text field shows, or the field's own value while it
// shows none (its list not filled, or the pages not built).
QString Field_Text(QString Config_Class::*field)
{
    const QString shown = Interactive_View_Config().Field_List_Text(field);
    return shown.isEmpty() ? Config_Object.*field : shown;
}

QString Map_Type_Name()
{
    for (const MAP_Type_Record &type : MAP_Types)
        if (type.Code == Config_Object.PS_Press_Type)
            return type.Name;
    return {};
}

// Background, font colour and transparency of a box's label.
void Label_Look(QLabel *label, TColor ground, TColor font, bool transparent)
{
    if (!label)
        return;
    // A label that looks so already is left alone: a new palette repaints it and its children.
    const QColor window = Color_Value_To_QColor(ground), text = Color_Value_To_QColor(font);
    const QPalette &now = label->palette();
    if (label->autoFillBackground() == !transparent && now.color(QPalette::Window) == window
        && now.color(QPalette::WindowText) == text && label->testAttribute(Qt::WA_SetPalette))
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Color_Value_To_QColor(ground));
    palette.setColor(QPalette::WindowText, Color_Value_To_QColor(font));
    label->setPalette(palette);
    label->setAutoFillBackground(!transparent);
}

int Pixels(qint32 design, float factor)
{
    return std::clamp<qint32>(F1_To_Pixels(design, factor), -Pixel_Limit, Pixel_Limit);
}

int Size_Pixels(qint32 value)
{
    return std::clamp<qint32>(value, 0, Pixel_Limit);
}

// A picture's bitmap: the picture's size, but never larger than the view (the picture stretches it).
// Without a picture: the largest bitmap there is, the view's size.
QSize Bitmap_Size(const QWidget *picture)
{
    QSize limit(2048, 2048);
    if (const QFrame *gen = Gen())
        limit = gen->size().expandedTo(QSize(1, 1));
    if (!picture)
        return limit;
    return QSize(std::clamp(picture->width(), 1, limit.width()), std::clamp(picture->height(), 1, limit.height()));
}

// The box a control belongs to, by the property set at creation: 1..4 the kind's object kind,
// 0 a picture under a label (it takes the press so that it goes no further).
constexpr const char *Kind_Key = "F1_Box_Object_Kind";

class Box_Press_Filter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        auto *control = qobject_cast<QWidget *>(watched);
        const int kind = watched->property(Kind_Key).toInt();
        if (control && kind >= 1 && kind <= 4)
            F1_Box_Mouse_Down(F1_Box_Kind_Of(kind), F1_Tag(control), static_cast<QMouseEvent *>(event));
        return true;
    }
};

QPointer<Box_Press_Filter> Press_Filter;

void Route_Presses(QWidget *control, int object_kind)
{
    QFrame *gen = Gen();
    if (!control)
        return;
    if (!Press_Filter)
        Press_Filter = new Box_Press_Filter(gen ? static_cast<QObject *>(gen) : static_cast<QObject *>(qApp));
    control->setProperty(Kind_Key, object_kind);
    control->installEventFilter(Press_Filter);
}

void Free_Control(QWidget *control)
{
    if (!control)
        return;
    control->hide();
    control->setParent(nullptr);
    control->deleteLater();
}

void Free_Box(F1_Box_Controls &controls)
{
    Free_Control(controls.Label);
    Free_Control(controls.Image);
    Free_Control(controls.Panel);
    controls = F1_Box_Controls{};
}

// Record n of the kind from the box properties, the way a new box of the kind keeps them.
void Record_From_Box(F1_Box_Kind kind, int n)
{
    F1_Box_Table &table = F1_View.Design.Table(kind);
    const qint16 count = table.Count;
    table.Count = qint16(n - 1);
    F1_View.Design.F1_New_Box(kind);
    table.Count = std::max<qint16>(count, qint16(n));
}

F1_Box_Controls &Slot(F1_Box_Kind kind, int n)
{
    return F1_View.Controls[F1_Kind_Index(kind)][n - 1];
}

bool Valid_Box(F1_Box_Kind kind, int n)
{
    return n >= 1 && n <= std::min<int>(F1_View.Design.Table(kind).Count, F1_Box_Max);
}

// Caption and data boxes: panel, picture and label from the box properties.
void New_Label_Box(F1_Box_Kind kind, int n)
{
    QFrame *gen = Gen();
    if (!gen || n < 1 || n > F1_Box_Max)
        return;
    F1_Box_Controls &controls = Slot(kind, n);
    Free_Box(controls);
    Record_From_Box(kind, n);
    const F1_Design_Page_Class &box = F1_View.Design.Box;
    controls.Panel = F1_New_Panel(gen, n);
    controls.Image = F1_New_Image(controls.Panel, n);
    controls.Label = F1_New_Label(controls.Panel, n);
    Route_Presses(controls.Image, 0);
    Route_Presses(controls.Label, kind == F1_Box_Kind::Caption ? 1 : 2);
    QString fit_text;
    if (kind == F1_Box_Kind::Caption)
        fit_text = controls.Label->text();
    else
        F1_Sample_Text(box.Data_GEN, fit_text);
    Label_Font_Fit(6, fit_text + F1_Unit_Text(box.Dimension), controls.Label);
}

} // namespace

// ---- Page, scale, placing -------------------------------------------------------------------------

// Once while the main window is built: box properties and counts, Panel_GEN's place, the scale,
// the controls of the view (quick list, standard widgets, designer's controls), F1_Pult_Init.
void Main_Window_Implementation::F1_Page_Init()
{
    static QPointer<QFrame> initialised_on;
    F1_View.Design.Box.F1_Box_Defaults();
    F1_View.F1_Quick_Item = 0;
    QFrame *gen = Gen();
    if (gen && initialised_on == gen) {
        F1_Design_Clear();
    } else {
        // A new main window: the controls of any earlier one are gone with it.
        for (auto &kind : F1_View.Controls)
            kind.fill(F1_Box_Controls{});
        for (const F1_Box_Kind kind : F1_Box_Kinds)
            F1_View.Design.Table(kind).Count = 0;
    }
    F1_View.Design.Caption_Boxes.Count = 0;
    if (!gen || !Form_Orvix->Panel_Orvix)
        return;
    initialised_on = gen;

    const QRect root = GEN_Design_Rect(Form_Orvix->Panel_Orvix);
    int height = root.height();
    if (Form_Orvix->Panel_GEN_Info)
        height -= GEN_Design_Rect(Form_Orvix->Panel_GEN_Info).height();
    if (Form_Orvix->Panel_GEN_Pages)
        height -= GEN_Design_Rect(Form_Orvix->Panel_GEN_Pages).height();
    GEN_Set_Design_Rect(gen, 0, 0, root.width(), std::max(height, 0));
    F1_Set_Scale(F1_Scale_Factors, gen->width(), gen->height());
    F1_View.Start_Scale = F1_Scale_Factors;

    // The quick selection list, hidden until a data box opens it.
    QFrame *list_panel = List_Panel();
    if (!list_panel) {
        list_panel = new QFrame(gen);
        list_panel->setObjectName(QStringLiteral("Panel_Gen_F1_CFG"));
        list_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        list_panel->setGeometry(0, 0, GEN_Scaled(150, Scale_Percent), GEN_Scaled(130, Scale_Percent));
        auto *list = new QListWidget(list_panel);
        list->setObjectName(QStringLiteral("ListBox_Gen_F1_CFG"));
        list->setGeometry(list_panel->rect());
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [list](QListWidgetItem *item) { ListBox_Gen_F1_CFGDblClick(list->row(item)); });
        // Boxes shown only with (or without) a controller follow the link as it comes and goes,
        // not only at the next configuration change.
        const auto follow_link = [] {
            if (Settings.F1_Design)
                F1_Apply_Conditions();
        };
        QObject::connect(&Link_Connection(), &Link_Connection_Signals::Connected, list_panel, follow_link);
        QObject::connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, list_panel, follow_link);
    }
    list_panel->hide();

    F1_Widgets_Create();
    F1_Designer_Create();
    F1_Pult_Init();
}

void F1_Scale_Update()
{
    if (QFrame *gen = Gen())
        F1_Set_Scale(F1_Scale_Factors, gen->width(), gen->height());
}

namespace {

// Where a panel was put from its design units: its place in pixels, that place in the main
// window's design pixels and the window's scale then. A panel still there (or only carried along
// by a rescale of the window since) shows its design units as they were read.
constexpr const char *Placed_Rect_Key = "F1_Placed_Rect";
constexpr const char *Placed_Design_Key = "F1_Placed_Design";
constexpr const char *Placed_Percent_Key = "F1_Placed_Percent";

void Mark_Placed(QWidget *panel)
{
    panel->setProperty(Placed_Rect_Key, panel->geometry());
    panel->setProperty(Placed_Design_Key, GEN_Design_Rect(panel));
    panel->setProperty(Placed_Percent_Key, Scale_Percent);
}

// False once the designer has moved or resized the panel since it was placed.
bool Where_Placed(const QWidget *panel)
{
    const QVariant rect = panel->property(Placed_Rect_Key);
    if (!rect.isValid())
        return false;
    if (rect.toRect() == panel->geometry())
        return true;
    return panel->property(Placed_Percent_Key).toInt() != Scale_Percent
           && panel->property(Placed_Design_Key).toRect() == GEN_Design_Rect(panel);
}

// The place of a panel in design units into top/left/width/height: what they hold while the
// panel stands where they put it; else the design values that show at its pixels.
void Place_Of_Panel(QWidget *panel, qint32 &top, qint32 &left, qint32 &width, qint32 &height)
{
    if (Where_Placed(panel))
        return;
    top = F1_Design_Of_Pixels(panel->y(), F1_Scale_Factors.Y, top);
    left = F1_Design_Of_Pixels(panel->x(), F1_Scale_Factors.X, left);
    width = F1_Design_Of_Pixels(panel->width(), F1_Scale_Factors.X, width);
    height = F1_Design_Of_Pixels(panel->height(), F1_Scale_Factors.Y, height);
    // The design units now stand for the panel's place.
    Mark_Placed(panel);
}

} // namespace

void F1_Place_Panel(QWidget *panel, int top, int left, int height, int width)
{
    if (!panel)
        return;
    const bool on_view = panel->parentWidget() && panel->parentWidget() == Gen();
    const float x = on_view ? F1_Scale_Factors.X : 1.0f, y = on_view ? F1_Scale_Factors.Y : 1.0f;
    int shown_width = Size_Pixels(Pixels(width, x)), shown_height = Size_Pixels(Pixels(height, y));
    if (on_view) {
        // Nothing on the view is larger than the view: a picture is stretched over its box, and
        // a box of a damaged design could otherwise ask for pictures of gigabytes.
        const QSize view = panel->parentWidget()->size();
        if (view.width() > 0)
            shown_width = std::min(shown_width, view.width());
        if (view.height() > 0)
            shown_height = std::min(shown_height, view.height());
    }
    panel->setGeometry(Pixels(left, x), Pixels(top, y), shown_width, shown_height);
    if (on_view)
        Mark_Placed(panel);
}

namespace {

void Fit_Child(QWidget *child, QWidget *parent, qint64 m)
{
    if (!child || !parent)
        return;
    const qint32 margin = qint32(std::clamp<qint64>(m, -Pixel_Limit, 65535));
    const int top = Pixels(margin, F1_Scale_Factors.Y), left = Pixels(margin, F1_Scale_Factors.X);
    const int width = parent->width() - Pixels(margin * 2, F1_Scale_Factors.X);
    const int height = parent->height() - Pixels(margin * 2, F1_Scale_Factors.Y);
    child->setGeometry(left, top, Size_Pixels(width), Size_Pixels(height));
}

} // namespace

void F1_Fit_Image(QWidget *picture, QWidget *panel, int m)
{
    Fit_Child(picture, panel, m);
}

void F1_Fit_Label(QLabel *label, QWidget *panel, int m)
{
    Fit_Child(label, panel, quint16(m));
}

void F1_Fit_Gauge(QWidget *gauge, QWidget *parent, int m)
{
    Fit_Child(gauge, parent, quint16(m));
}

// ---- Creators -------------------------------------------------------------------------------------

QFrame *F1_New_Panel(QWidget *parent, int n)
{
    if (!parent)
        return nullptr;
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::NoFrame);
    F1_Set_Tag(panel, n);
    const F1_Design_Page_Class &box = F1_View.Design.Box;
    F1_Place_Panel(panel, box.Top, box.Left, box.Height, box.Width);
    if (box.BringToFront)
        panel->raise();
    panel->show();
    return panel;
}

QLabel *F1_New_Image(QFrame *panel, int n)
{
    if (!panel)
        return nullptr;
    auto *picture = new QLabel(panel);
    F1_Set_Tag(picture, n);
    picture->setScaledContents(true);
    picture->setAutoFillBackground(false);
    F1_Set_Hint(picture, F1_View.Design.Box.Image);
    F1_Fit_Image(picture, panel, -2);
    F1_Load_Picture(picture);
    picture->show();
    return picture;
}

QLabel *F1_New_Label(QFrame *panel, int n)
{
    if (!panel)
        return nullptr;
    const F1_Design_Page_Class &box = F1_View.Design.Box;
    auto *label = new QLabel(panel);
    F1_Set_Tag(label, n);
    label->setAlignment(Qt::AlignCenter);
    Apply_User_Font(label, UF_Face_Style);
    // Its size in points, also once the window's rescale has given the view its font in pixels:
    // the fit of its text starts from it, so that a label looks the same whenever it is made.
    QFont font = label->font();
    if (font.pointSize() < 0 && font.pixelSize() > 0) {
        font.setPointSize(qRound(font.pixelSize() * 72.0 / std::max(label->logicalDpiY(), 1)));
        label->setFont(font);
    }
    Label_Look(label, box.Color_Ground, box.Color_Font, box.Transparent);
    F1_Set_Hint(label, box.Caption);
    QString text;
    if (!box.Caption.isEmpty())
        text = LNG_Text(box.Caption);
    if (box.Dimension != 0)
        text += QLatin1Char(' ') + F1_Unit_Text(box.Dimension);
    label->setText(text);
    F1_Fit_Label(label, panel, box.Frame);
    label->show();
    return label;
}

QWidget *F1_New_Gauge(QWidget *parent)
{
    if (!parent)
        return nullptr;
    const F1_Design_Page_Class &box = F1_View.Design.Box;
    auto *gauge = new QProgressBar(parent);
    gauge->setTextVisible(false);
    gauge->setRange(0, std::max<qint32>(box.Data_GEN, 0));
    gauge->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                        "QProgressBar::chunk { background: %2; }")
                             .arg(Color_Value_To_QColor(box.Color_Ground).name(),
                                  Color_Value_To_QColor(box.Color_Font).name()));
    F1_Fit_Gauge(gauge, parent, box.Frame);
    gauge->show();
    return gauge;
}

namespace {

// A picture is stretched over its box and never shown larger than the view: a larger one is read
// at the view's size.
QImage Picture_Read(const QString &path, QSize limit)
{
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read)
        return QImage();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (own.isValid() && (own.width() > limit.width() || own.height() > limit.height()))
        reader.setScaledSize(own.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

// While the program starts, the pictures of the view (hidden behind the splash, or on a page not
// shown) are read once the main window has painted. A picture given another bitmap meanwhile keeps
// that one.
struct Pending_Picture
{
    QPointer<QLabel> Label;
    QString File;
    QSize Limit;
    TColor Fallback = 0;
    qint64 Bitmap_Key = 0;
};
std::vector<Pending_Picture> Pending_Pictures;

void Pending_Pictures_Read()
{
    std::vector<Pending_Picture> pending;
    pending.swap(Pending_Pictures);
    for (const Pending_Picture &p : pending) {
        if (!p.Label || p.Label->pixmap().cacheKey() != p.Bitmap_Key)
            continue;
        const QImage image = Picture_Read(p.File, p.Limit);
        if (!image.isNull())
            p.Label->setPixmap(QPixmap::fromImage(image));
        else
            F1_Fill_Picture(p.Label, p.Fallback);
    }
}

void Picture_Read_Later(QLabel *picture, const QString &file)
{
    // A later request for the same picture replaces the earlier one.
    for (Pending_Picture &p : Pending_Pictures)
        if (p.Label == picture)
            p.Label = nullptr;
    if (Pending_Pictures.empty())
        QObject::connect(&Startup_Deferral::Instance(), &Startup_Deferral::First_Paint_Due, qApp,
                         &Pending_Pictures_Read, Qt::SingleShotConnection);
    Pending_Pictures.push_back({picture, file, Bitmap_Size(nullptr), F1_View.Design.Creator.Panel_Color,
                                picture->pixmap().cacheKey()});
}

} // namespace

bool F1_Load_Picture(QLabel *picture)
{
    if (!picture)
        return false;
    if (const auto file = F1_Picture_File(Config_F1_Dir, F1_Hint(picture)); file && QFileInfo(*file).isFile()) {
        if (Startup_Waiting()) {
            Picture_Read_Later(picture, *file);
            return true;
        }
        const QImage image = Picture_Read(*file, Bitmap_Size(nullptr));
        if (!image.isNull()) {
            picture->setPixmap(QPixmap::fromImage(image));
            return true;
        }
    }
    F1_Fill_Picture(picture, F1_View.Design.Creator.Panel_Color);
    return false;
}

void F1_Fill_Picture(QLabel *picture, TColor colour)
{
    if (!picture)
        return;
    QPixmap bitmap(Bitmap_Size(picture));
    bitmap.fill(Color_Value_To_QColor(colour));
    picture->setPixmap(bitmap);
}

void F1_New_Caption_Box(int n)
{
    New_Label_Box(F1_Box_Kind::Caption, n);
}

void F1_New_Data_Box(int n)
{
    New_Label_Box(F1_Box_Kind::Data, n);
}

void F1_New_Picture_Box(int n)
{
    QFrame *gen = Gen();
    if (!gen || n < 1 || n > F1_Box_Max)
        return;
    F1_Box_Controls &controls = Slot(F1_Box_Kind::Picture, n);
    Free_Box(controls);
    Record_From_Box(F1_Box_Kind::Picture, n);
    controls.Panel = F1_New_Panel(gen, n);
    controls.Image = F1_New_Image(controls.Panel, n);
    Route_Presses(controls.Image, 3);
}

void F1_New_Draw_Box(int n)
{
    QFrame *gen = Gen();
    if (!gen || n < 1 || n > F1_Box_Max)
        return;
    F1_Design_Page_Class &box = F1_View.Design.Box;
    box.Image.clear();
    F1_Box_Controls &controls = Slot(F1_Box_Kind::Draw, n);
    Free_Box(controls);
    Record_From_Box(F1_Box_Kind::Draw, n);
    const F1_Box_Record &record = F1_View.Design.Draw_Boxes.Records[n - 1];
    controls.Panel = F1_New_Panel(gen, n);
    controls.Image = F1_New_Image(controls.Panel, n);
    F1_Fill_Picture(controls.Image, record.Data_GEN == 1 ? record.Color_Font : record.Color_Ground);
    QImage drawing = controls.Image->pixmap().toImage();
    F1_Draw_Shape(drawing, record.Data_GEN, Color_Value_To_QColor(record.Color_Font));
    controls.Image->setPixmap(QPixmap::fromImage(drawing));
    Route_Presses(controls.Image, 4);
    // A new draw box lies above everything made before it.
    controls.Panel->raise();
}

void F1_New_Box(F1_Box_Kind kind, int n)
{
    switch (kind) {
    case F1_Box_Kind::Caption: F1_New_Caption_Box(n); break;
    case F1_Box_Kind::Data: F1_New_Data_Box(n); break;
    case F1_Box_Kind::Picture: F1_New_Picture_Box(n); break;
    case F1_Box_Kind::Draw: F1_New_Draw_Box(n); break;
    }
}

// ---- Removal, front pass, reading places -------------------------------------------------------

void F1_Remove_Box(F1_Box_Kind kind, int k)
{
    if (!Valid_Box(kind, k))
        return;
    F1_Box_Table &table = F1_View.Design.Table(kind);
    auto &controls = F1_View.Controls[F1_Kind_Index(kind)];
    const int count = table.Count;
    Free_Box(controls[k - 1]);
    for (int i = k; i < count; ++i) {
        table.Records[i - 1] = table.Records[i];
        controls[i - 1] = controls[i];
    }
    table.Records[count - 1] = F1_Box_Record{};
    controls[count - 1] = F1_Box_Controls{};
    table.Count = qint16(count - 1);
    for (int i = 1; i <= table.Count; ++i) {
        F1_Set_Tag(controls[i - 1].Panel, i);
        F1_Set_Tag(controls[i - 1].Image, i);
        F1_Set_Tag(controls[i - 1].Label, i);
    }
}

void F1_Remove_Caption_Box(int k)
{
    F1_Remove_Box(F1_Box_Kind::Caption, k);
}

void F1_Get_Box(F1_Box_Kind kind, int n)
{
    if (!Valid_Box(kind, n))
        return;
    F1_Box_Record &record = F1_View.Design.Table(kind).Records[n - 1];
    const F1_Box_Controls &controls = Slot(kind, n);
    if (controls.Panel)
        Place_Of_Panel(controls.Panel, record.Top, record.Left, record.Width, record.Height);
    if (controls.Image && kind != F1_Box_Kind::Draw)
        record.Image_Hint = F1_Hint(controls.Image);
    if (controls.Label)
        record.Caption_Hint = F1_Hint(controls.Label);
    F1_View.Design.F1_Get_Box(kind, n);
}

void F1_Read_Widget_Place(QWidget *panel)
{
    if (!panel)
        return;
    F1_Design_Page_Class &box = F1_View.Design.Box;
    for (int n = 1; n <= F1_Widget_Count; ++n) {
        if (F1_Widget_Panel(n) != panel)
            continue;
        // A standard widget: its place as read (or as last taken from the view).
        F1_Design_Page_Class &place = F1_View.Design.Widget_Place[n - 1];
        Place_Of_Panel(panel, place.Top, place.Left, place.Width, place.Height);
        box.Top = place.Top;
        box.Left = place.Left;
        box.Width = place.Width;
        box.Height = place.Height;
        return;
    }
    box.Top = F1_To_Design(panel->y(), F1_Scale_Factors.Y);
    box.Left = F1_To_Design(panel->x(), F1_Scale_Factors.X);
    box.Width = F1_To_Design(panel->width(), F1_Scale_Factors.X);
    box.Height = F1_To_Design(panel->height(), F1_Scale_Factors.Y);
}

void F1_Front_Pass()
{
    for (const F1_Box_Kind kind : {F1_Box_Kind::Caption, F1_Box_Kind::Data, F1_Box_Kind::Picture}) {
        const F1_Box_Table &table = F1_View.Design.Table(kind);
        for (int i = 1; i <= std::min<int>(table.Count, F1_Box_Max); ++i)
            if (table.Records[i - 1].BringToFront && Slot(kind, i).Panel)
                Slot(kind, i).Panel->raise();
    }
}

// ---- Texts, shapes, conditions ------------------------------------------------------------------

bool F1_Sample_Text(int item, QString &text)
{
    switch (item) {
    case 1: text = QStringLiteral("8000"); return true;
    case 2: text = QStringLiteral("32.00"); return true;
    case 3: text = QStringLiteral("25.00"); return true;
    case 4: text = QStringLiteral("20.00"); return true;
    case 5:
    case 6: text = QStringLiteral("5.00"); return true;
    case 7:
    case 8:
    case 9: text = QStringLiteral("155.0"); return true;
    case 10:
    case 11:
    case 12: text = QStringLiteral("4.00"); return true;
    default: return false;
    }
}

QString F1_Unit_Text(int dimension)
{
    switch (dimension) {
    case 1:
    case 2:
    case 3:
    case 4: return QLatin1Char(' ') + Unit_Source(dimension - 1);
    case 5: return QStringLiteral(" \u00B0C");
    default: return {};
    }
}

QString F1_Item_Text(int item)
{
    const Live_Values_Record &live = Live;
    const Config_Class &cfg = Config_Object;
    switch (item) {
    case 1: return QString::number(live.Live_RPM);
    case 2: return DATA_Text_Ms_From_Us(live.Live_Gas_Avg);
    case 3: return DATA_Text_Ms_From_Us(live.Live_Petrol_Avg);
    case 4: return Fixed(live.Live_Power / 100.0, 2);
    case 5: return Fixed(live.Live_Lambda / 100.0, 2);
    case 6: return DATA_Text_Volts(live.Live_Level);
    case 7: return Fixed(live.Live_Temp[1] / 10.0, 1);
    case 8: return Fixed(live.Live_Temp[2] / 10.0, 1);
    case 9: return Fixed(live.Live_Temp[3] / 10.0, 1);
    case 10: return Fixed(live.Live_Press_Vap / 100.0, 2);
    case 11: return Fixed(live.Live_Press_Coll / 100.0, 2);
    case 12: return Fixed(live.Live_Press_Diff / 100.0, 2);
    case 13: return Settings.Port_Name;
    case 14: return cfg.Program_Name;
    case 15: return cfg.Program_Version;
    case 16: return cfg.Program_Date;
    case 17: return Fixed(cfg.Work_Gas / 60.0, 2);
    case 18: return Fixed(cfg.Work_Petrol / 60.0, 2);
    case 19: return Field_Text(&Config_Class::Inject_Type);
    case 20: return Combo_Text("ComboBox_CFG_GLS_Type", cfg.Level_Type);
    case 21: return cfg.LPG_on ? QStringLiteral("LPG") : QStringLiteral("CNG");
    case 22: return Field_Text(&Config_Class::Liambda_Type);
    case 23: {
        // A page that shows no divider yet stands for the stored one.
        const QString shown = Interactive_View_Config().RPM_Divider_Shown();
        return shown.isEmpty() ? cfg.RPM_Source : shown;
    }
    case 24: return Unit_Source(cfg.Sensor_OFF ? 5 : 4);
    case 25: {
        // A page that shows no type yet stands for the stored one.
        const QString shown = Interactive_View_Config().MAP_Type_Shown();
        return shown.isEmpty() ? Map_Type_Name() : shown;
    }
    default: return {};
    }
}

void F1_Draw_Shape(QImage &picture, int shape, const QColor &line)
{
    if (picture.isNull() || shape < 1 || shape > 7)
        return;
    const int w = picture.width(), h = picture.height();
    QPainter painter(&picture);
    painter.setPen(QPen(line, 1));
    painter.setBrush(line);
    switch (shape) {
    case 1: painter.fillRect(QRect(QPoint(-4, -4), QPoint(w - 1, h - 1)), line); break;
    case 2:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QRectF(4, 4, std::max(w - 9, 0), std::max(h - 9, 0)));
        break;
    case 3:
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(4, 4, std::max(w - 9, 0), std::max(h - 9, 0)));
        break;
    default: {
        QPolygon triangle;
        switch (shape) {
        case 4: triangle << QPoint(0, h) << QPoint(w / 2, 0) << QPoint(w, h); break;
        case 5: triangle << QPoint(0, 0) << QPoint(w, 0) << QPoint(w / 2, h); break;
        case 6: triangle << QPoint(0, h / 2) << QPoint(w, 0) << QPoint(w, h); break;
        default: triangle << QPoint(0, 0) << QPoint(w, h / 2) << QPoint(0, h); break;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPolygon(triangle);
        break;
    }
    }
}

bool F1_Condition_Visible(bool logic, int value)
{
    return (value != 0) == logic;
}

int F1_Condition_Value(int assign)
{
    const Config_Class &cfg = Config_Object;
    const bool values[17] = {false,
                             cfg.RPM_Virtual,
                             cfg.Liambda_Sensor,
                             cfg.Sensor_OFF,
                             cfg.LPG_on,
                             cfg.Level_90,
                             cfg.Level_Low,
                             cfg.GP_Buzzer,
                             cfg.PG_GAS_Accident,
                             cfg.LANOS_ON_Inject,
                             cfg.MAZDA_ON_Inject,
                             cfg.PG_GAS_Hot_Engine,
                             cfg.Level_DIN1,
                             cfg.GP_Pressure_High_ON,
                             cfg.Petrol_Filter_ON,
                             Link_Engine.Link_Port_Open,
                             Link_Connected};
    if (assign < 1 || assign > 16)
        return -1;
    return values[assign] ? 1 : 0;
}

void F1_Apply_Conditions()
{
    const auto &present = F1_View.Design.F1_Widget_Present;
    if (present[2])
        if (QWidget *scope = F1_Widget_Panel(3))
            scope->setVisible(Config_Object.Liambda_Sensor);
    if (present[6])
        if (QWidget *din1 = F1_Widget_Panel(7))
            din1->setVisible(Config_Object.Level_DIN1);
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        const F1_Box_Table &table = F1_View.Design.Table(kind);
        for (int i = 1; i <= std::min<int>(table.Count, F1_Box_Max); ++i) {
            const F1_Box_Record &record = table.Records[i - 1];
            const int value = F1_Condition_Value(record.Assign_CFG);
            if (value < 0 || !Slot(kind, i).Panel)
                continue;
            Slot(kind, i).Panel->setVisible(F1_Condition_Visible(record.Logic_CFG != 0, value));
        }
    }
}

// ---- Live refresh -------------------------------------------------------------------------------

void F1_Refresh_Data()
{
    // Nothing of the view is drawn while it is off: it is brought up to date when it shows.
    static auto *refresh = new On_Screen_Refresh(&F1_Refresh_Data);
    if (!refresh->Due(Gen()))
        return;
    if (F1_View.Design.F1_Widget_Present[7])
        F1_Tachometer_Needle_Draw();

    const F1_Box_Table &table = F1_View.Design.Data_Boxes;
    for (int i = 1; i <= std::min<int>(table.Count, F1_Box_Max); ++i) {
        const F1_Box_Record &record = table.Records[i - 1];
        QLabel *label = Slot(F1_Box_Kind::Data, i).Label;
        if (!label)
            continue;
        const int item = record.Data_GEN;
        if (item >= 1 && item <= 25) {
            QString text = F1_Item_Text(item);
            if (item <= 12)
                text += F1_Unit_Text(record.Dimension);
            if (label->text() != text)
                label->setText(text);
        }
        if (item == 13) {
            // Without an open port the port name stands out in red, so that it can be seen.
            if (Link_Engine.Link_Port_Open)
                Label_Look(label, record.Color_Ground, record.Color_Font, record.Transparent != 0);
            else
                Label_Look(label, clRed, clWhite, false);
            continue;
        }
        const int row = item >= 1 && item <= 12 ? Item_Range_Row[item] : 0;
        const ERR_Range_Class range = row > 0 ? ERR_Range_Classify(row, ERR_Range_Value(row, Live)) : ERR_Range_Normal;
        if (range == ERR_Range_Warning)
            Label_Look(label, Color_Get(Color_Range_Medium_BG), Color_Get(Color_Range_Medium_TXT), false);
        else if (range == ERR_Range_Error)
            Label_Look(label, Color_Get(Color_Range_Bad_BG), Color_Get(Color_Range_Bad_TXT), false);
        else
            Label_Look(label, record.Color_Ground, record.Color_Font, record.Transparent != 0);
    }

    if (!F1_View.F1_Editor_Open)
        return;
    QLabel *example = F1_View.Editor_Example;
    const int tag = F1_Tag(example);
    if (!example || tag < 1 || tag > 12)
        return;
    const F1_Design_Page_Class &box = F1_View.Design.Box;
    const QString text = F1_Item_Text(tag) + F1_Unit_Text(box.Dimension);
    example->setText(text);
    F1_Fit_Label(example, example->parentWidget(), box.Frame);
    Label_Font_Fit(6, text, example);
}

// ---- Quick selection list and clicks ------------------------------------------------------------

void F1_Quick_List_Show(int item, QFrame *box_panel)
{
    QFrame *gen = Gen();
    QFrame *list_panel = List_Panel();
    QListWidget *list = List_Box();
    if (!gen || !list_panel || !list)
        return;
    if (item == F1_View.F1_Quick_Item) {
        F1_View.F1_Quick_Item = 0;
        list_panel->hide();
        return;
    }
    F1_View.F1_Quick_Item = item;
    list_panel->show();
    list_panel->raise();
    if (box_panel) {
        box_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        box_panel->setLineWidth(1);
        box_panel->setMidLineWidth(1);

        const QRect box = box_panel->geometry();
        const int list_width = list_panel->width(), list_height = list_panel->height();
        int top = box.y();
        int left = box.x() + box.width();
        if (box.x() + box.width() + list_width >= gen->width())
            left = box.x() - list_width;
        if (gen->height() < box.y() + box.height() + list_height)
            top = box.y() - list_height;
        // The list stays whole on the view, also beside a box at its edge.
        left = std::clamp(left, 0, std::max(gen->width() - list_width, 0));
        top = std::clamp(top, 0, std::max(gen->height() - list_height, 0));
        list_panel->move(left, top);
    }
    list->setGeometry(list_panel->rect());

    QStringList entries;
    switch (item) {
    case 19: entries = Counted_Entries(Injector_Type_Names); break;
    case 20:
        for (const GLS_Type_Record &type : GLS_Types)
            entries << type.Name;
        break;
    case 21: entries = {QStringLiteral("LPG"), QStringLiteral("CNG")}; break;
    case 22: entries = Counted_Entries(LS_Type_Names); break;
    case 23: entries = Counted_Entries(RPM_Divider_Names); break;
    case 25:
        for (const MAP_Type_Record &type : MAP_Types)
            entries << type.Name;
        break;
    default: break;
    }
    list->clear();
    list->addItems(entries);
}

void ListBox_Gen_F1_CFGDblClick(int row)
{
    QListWidget *list = List_Box();
    if (!list || row < 0 || row >= list->count())
        return;
    const QString entry = list->item(row)->text();
    Config_Class &cfg = Config_Object;
    switch (F1_View.F1_Quick_Item) {
    case 19:
        if (!Interactive_View_Config().Field_List_Show(&Config_Class::Inject_Type, entry))
            cfg.Inject_Type = entry;
        Interactive_View_Config().ComboBox_CFG_GI_TypeChange();
        CFG_Param_Changed_Group(70);
        break;
    case 20:
        if (!Combo_Set("ComboBox_CFG_GLS_Type", entry))
            cfg.Level_Type = entry;
        Interactive_View_Config().ComboBox_CFG_GLS_TypeChange();
        CFG_Param_Changed_Group(83);
        break;
    case 21: {
        // The editor ticks its button of that kind (or stores the kind while its pages are not
        // built) and runs the button's handler.
        const bool cng = row != 0;
        if (cng)
            Interactive_View_Config().RadioButton_CFG_GI_CNGClick();
        else
            Interactive_View_Config().RadioButton_CFG_GI_LPGClick();
        ERR_Range_Show();
        CFG_Param_Changed_Group(92);
        break;
    }
    case 22:
        if (!Interactive_View_Config().Field_List_Show(&Config_Class::Liambda_Type, entry)) {
            cfg.Liambda_Type = entry;
            cfg.Liambda_Scale = CFG_Lambda_Scale_Of(entry);
        }
        Interactive_View_Config().ComboBox_CFG_LS_TypeChange();
        CFG_Param_Changed_Group(79);
        break;
    case 23:
        Interactive_View_Config().RPM_Divider_Select(entry);
        Calibration_Main_Window().RPM_Divider_Changed();
        break;
    case 25:
        // The selection shows the chosen type on the page.
        Interactive_View_Config().MAP_Type_Select(entry);
        CFG_Param_Changed_Group(90);
        break;
    default: break;
    }
    F1_Apply_Conditions();
    if (QFrame *list_panel = List_Panel())
        list_panel->hide();
    F1_View.F1_Quick_Item = 0;
    // The boxes show the choice at once, also while no status replies come in.
    if (Settings.F1_Design)
        F1_Refresh_Data();
}

void F1_Box_Mouse_Down(F1_Box_Kind kind, int n, QMouseEvent *event)
{
    if (Settings.F1_Designer_On) {
        F1_Box_Designer_Mouse_Down(kind, n, event);
        return;
    }
    if (kind != F1_Box_Kind::Data || !Valid_Box(kind, n))
        return;
    F1_View.F1_Selected_Index = n;
    const int item = F1_View.Design.Data_Boxes.Records[n - 1].Data_GEN;
    if (item >= 1 && item <= 12 && Item_Handlers[item]) {
        const Qt::MouseButton button = event ? event->button() : Qt::LeftButton;
        for (const Column_Click_Route &route : Column_Click_Routes())
            if (qstrcmp(route.Handler, Item_Handlers[item]) == 0) {
                Column_Mouse_Down(route, button);
                break;
            }
        return;
    }
    switch (item) {
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 25: F1_Quick_List_Show(item, Slot(kind, n).Panel); break;
    default: break;
    }
}

// ---- The design on the window ---------------------------------------------------------------------

QString F1_Design_Path()
{
    const QString suffix = Interactive_View_Config.Registered() ? Config_Editor_Data.F1_Map_Suffix : QString();
    return F1_Design_Path(Program_Dir, FW_Ident.FW_Model_Code, suffix);
}

void F1_Design_Clear()
{
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        auto &controls = F1_View.Controls[F1_Kind_Index(kind)];
        for (F1_Box_Controls &box : controls)
            Free_Box(box);
    }
    F1_View.Design.F1_Design_Clear();
    if (QFrame *list_panel = List_Panel())
        list_panel->hide();
    F1_View.F1_Quick_Item = 0;
}

namespace {

void Panel_Colour(QWidget *panel, TColor colour)
{
    if (!panel)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Color_Value_To_QColor(colour));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

// The note the view shows in place of a design it has not got for the controller.
void Missing_Note_Show(bool show)
{
    QFrame *gen = Gen();
    if (!gen)
        return;
    auto *note = gen->findChild<QLabel *>(QStringLiteral("Label_Gen_F1_Missing"), Qt::FindDirectChildrenOnly);
    if (!show) {
        if (note)
            note->hide();
        return;
    }
    if (!note) {
        note = new QLabel(gen);
        note->setObjectName(QStringLiteral("Label_Gen_F1_Missing"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        Apply_User_Font(note, UF_Face_Style);
    }
    note->setText(LNG_Text(QStringLiteral("F1_MSG_Design_Missing")) + QLatin1Char('\n')
                  + QFileInfo(F1_Design_Path()).fileName());
    note->setGeometry(gen->rect().adjusted(gen->width() / 8, gen->height() / 3, -gen->width() / 8,
                                           -gen->height() / 3));
    note->show();
    note->raise();
}

bool Design_Load_Pending = false;
// The start left the design unread because the view was off: it is read when the view is first
// switched on (F1_Design_Before_Show).
bool Design_Load_Waiting_For_View = false;

// The design that waited for the first paint, with the injector rows of its injector widgets (the
// injector panels were built meanwhile, without them). While the view is still off, nothing of it
// shows: it waits until the view is switched on.
void Design_Load_After_Paint()
{
    if (!Settings.F1_Design) {
        Design_Load_Waiting_For_View = true;
        return;
    }
    F1_Design_Load();
    if (F1_View.Design.F1_Widget_Present[1])
        Interactive_View_Config().F1_Petrol_Injectors_Build();
    if (F1_View.Design.F1_Widget_Present[0])
        Interactive_View_Config().F1_Gas_Injectors_Build();
}

} // namespace

void F1_Design_Before_Show()
{
    if (!Design_Load_Waiting_For_View || !Settings.F1_Design)
        return;
    Design_Load_After_Paint();
    // The boxes show the values as they are now, not only from the next status reply (which does
    // not come without a controller: every indicator is drawn from the current values then, as
    // the rescale does).
    if (!Link_Is_Connected())
        DATA_Live_Decode();
    F1_Refresh_Data();
}

void F1_Design_Load()
{
    // While the program starts with the interactive view off, the design loads after the main
    // window's first paint (several requests come to one load, of the last design asked for), and
    // then only once the view is switched on.
    if (!Settings.F1_Design && Startup_Draw_Later(Design_Load_Pending, &Design_Load_After_Paint))
        return;
    Design_Load_Waiting_For_View = false;
    QFrame *gen = Gen();
    F1_View.Design.Creator = F1_Design_Creator_Class();
    Panel_Colour(gen, F1_Panel_Color_Default);

    auto loaded = std::make_unique<F1_Design_Model>();
    const bool found = F1_Design_Load(F1_Design_Path(), *loaded);
    if (gen) {
        gen->setVisible(Settings.F1_Design && Settings.Page_Number == 0);
        gen->raise();
    }
    F1_Design_Clear();
    if (!found) {
        // No design for this controller: the view says so in place of the design of another one,
        // and the user's choice of the view stays as it was.
        for (int n = 1; n <= F1_Widget_Count; ++n) {
            F1_View.Design.F1_Widget_Present[n - 1] = false;
            F1_Place_Widget(n);
        }
        Missing_Note_Show(true);
        return;
    }
    Missing_Note_Show(false);

    LNG_Load();
    F1_View.F1_Unit_Texts.clear();
    for (const char *key : Unit_Keys)
        F1_View.F1_Unit_Texts << LNG_Text(QLatin1String(key));

    F1_Design_Model &design = F1_View.Design;
    design.Creator = loaded->Creator;
    Panel_Colour(gen, design.Creator.Panel_Color);

    for (int n = 1; n <= F1_Widget_Count; ++n) {
        design.F1_Widget_Present[n - 1] = loaded->F1_Widget_Present[n - 1];
        design.Widget_Place[n - 1] = loaded->Widget_Place[n - 1];
        design.Box = loaded->Widget_Place[n - 1];
        F1_Place_Widget(n);
    }

    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        const F1_Box_Table &source = loaded->Table(kind);
        design.Table(kind) = source;
        for (int i = 1; i <= std::min<int>(source.Count, F1_Box_Max); ++i) {
            design.F1_Get_Box(kind, i);
            F1_New_Box(kind, i);
        }
    }
    LNG_Free();

    F1_Front_Pass();
    F1_Apply_Conditions();
    Work_Mode_Display.Last_Shown_Mode = 0;
    F1_Buttons_Show_State();
    // The "D" key's picture follows the column's button however it is set (the start, the
    // controller's switches), not only its clicks.
    static QPointer<QPushButton> followed;
    if (Form_Orvix && Form_Orvix->Button_GEN_ID && followed != Form_Orvix->Button_GEN_ID) {
        followed = Form_Orvix->Button_GEN_ID;
        QObject::connect(followed, &QPushButton::toggled, followed, [] { F1_Buttons_Show_State(); });
    }
}

bool F1_Design_Save(QString *error)
{
    F1_Design_Model &design = F1_View.Design;
    const F1_Design_Page_Class kept = design.Box;
    for (int n = 1; n <= F1_Widget_Count; ++n) {
        if (!design.F1_Widget_Present[n - 1])
            continue;
        if (QWidget *panel = F1_Widget_Panel(n)) {
            F1_Read_Widget_Place(panel);
            F1_Design_Page_Class &place = design.Widget_Place[n - 1];
            place.Top = design.Box.Top;
            place.Left = design.Box.Left;
            place.Width = design.Box.Width;
            place.Height = design.Box.Height;
        }
    }
    for (const F1_Box_Kind kind : F1_Box_Kinds)
        for (int i = 1; i <= std::min<int>(design.Table(kind).Count, F1_Box_Max); ++i)
            F1_Get_Box(kind, i);
    const bool saved = F1_Design_Save(F1_Design_Path(), design, error);
    // The box properties belong to whoever edits a box; saving leaves them as they were.
    design.Box = kept;
    return saved;
}

F1_View_State F1_View;

int F1_Kind_Index(F1_Box_Kind kind)
{
    return static_cast<int>(kind);
}

F1_Box_Kind F1_Box_Kind_Of(int object_kind)
{
    return static_cast<F1_Box_Kind>(std::clamp(object_kind, 1, 4) - 1);
}

QString F1_Hint(const QWidget *control)
{
    return control ? control->property("F1_Hint").toString() : QString();
}

void F1_Set_Hint(QWidget *control, const QString &hint)
{
    if (control)
        control->setProperty("F1_Hint", hint);
}

int F1_Tag(const QWidget *control)
{
    return control ? control->property("Tag").toInt() : 0;
}

void F1_Set_Tag(QWidget *control, int tag)
{
    if (control)
        control->setProperty("Tag", tag);
}
