// The range check's rows and legend on the errors page, and the range colours of the indicators.

#include "mainwindow/range_check_page.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/layout_data.h"
#include "mainwindow/status_line.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

// Shared by the functions below: the row widgets, the legend and the Filling flag. While Filling
// is true the check box and editor handlers return at once, so values the program puts into the
// controls are not taken for the user's input.
ERR_Range_Page_Record ERR_Range_Page;

namespace {

// A null control or one without the tag gives 0, which Row_Widgets turns into no row.
int Tag_Of(const QObject *control)
{
    return control ? control->property(ERR_Range_Tag).toInt() : 0;
}

// The handlers rely on this for their row check: a number outside 1..6 gives null and they do
// nothing.
ERR_Range_Row_Widgets *Row_Widgets(int row)
{
    return row >= 1 && row <= ERR_Range_Rows ? &ERR_Range_Page.Rows[std::size_t(row - 1)] : nullptr;
}

// Mouse events of the page's labels: a click on a row caption, and the pointer over and off the
// fault switch's label (whose click toggles the switch).
class ERR_Page_Events final : public QObject
{
public:
    using QObject::QObject;

protected:
    // One filter serves the six row captions and the fault switch's label, told apart by comparing
    // the watched object. It reacts and then passes the event to the base class, which does not
    // consume it, so the label still gets its own handling.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool indic = Form_Orvix && watched == Form_Orvix->Label_ERR_Indic_GEN;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (indic)
                    Label_ERR_Indic_GEN_Click();
                else
                    ERR_Range_Label_Click(Tag_Of(watched));
            }
            break;
        // Moves with no button held arrive only because Page_Events turns on mouse tracking for
        // this label.
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (indic)
                Label_ERR_Indic_GEN_Mouse_Move();
            break;
        case QEvent::Leave:
            if (indic)
                Label_ERR_Indic_GEN_Mouse_Leave();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Finds or makes the filter object. It is a child of Panel_ERR, so it goes with the window, and a
// new window gets a new one. Finding it again on a row rebuild keeps the fixed controls from being
// connected twice, which would run each click handler twice.
ERR_Page_Events *Page_Events(TForm_Orvix &f)
{
    static const char name[] = "ERR_Page_Events";
    // The name is needed in the search: the class has no Q_OBJECT, so its type alone does not tell
    // it from other QObject children.
    if (auto *events = f.Panel_ERR->findChild<ERR_Page_Events *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
        return events;
    auto *events = new ERR_Page_Events(f.Panel_ERR);
    events->setObjectName(QLatin1String(name));
    // The page's fixed controls, connected with the page's event object, once per window.
    if (QLabel *label = f.Label_ERR_Indic_GEN) {
        label->setMouseTracking(true);
        label->installEventFilter(events);
    }
    // The clicked signal comes from a click, not from setChecked, so ERR_Range_Show can set this
    // box without running the handler.
    if (QCheckBox *check = f.CheckBox_ERR_Indic_GEN)
        QObject::connect(check, &QCheckBox::clicked, events, [](bool ticked) { CheckBox_ERR_Indic_GEN_Click(ticked); });
    if (QPushButton *button = f.Button_ERR_Default)
        QObject::connect(button, &QPushButton::clicked, events, [] { ERR_Range_Default(); });
    return events;
}

// The ground that normal indicators and the legend blend into; white stands in while there is no
// window or root panel.
QColor Root_Colour()
{
    const TForm_Orvix *f = Form_Orvix;
    return f && f->Panel_Orvix ? f->Panel_Orvix->palette().color(QPalette::Window) : QColor(Qt::white);
}

} // namespace

// Removes the old rows and legend, then builds new ones, so it can be called again at any time.
// The new captions are empty and the editors hold no thresholds yet: ERR_Range_Captions and
// ERR_Range_Show fill them.
void ERR_Range_Create_Rows()
{
    TForm_Orvix *f = Form_Orvix;
    // The legend keeps its picture over the rebuild.
    QPixmap legend_picture;
    // Copied before the legend is deleted below; on a first build it stays null and the legend is
    // blank until ERR_Range_Draw_Legend runs.
    if (ERR_Range_Page.ERR_Range_Legend)
        legend_picture = ERR_Range_Page.ERR_Range_Legend->pixmap();
    for (ERR_Range_Row_Widgets &row : ERR_Range_Page.Rows) {
        delete row.Row_Check.data();
        delete row.Row_Label.data();
        for (QPointer<TSpinEditFloat> &edit : row.Row_Edit)
            delete edit.data();
        row = ERR_Range_Row_Widgets{};
    }
    delete ERR_Range_Page.ERR_Range_Legend.data();
    ERR_Range_Page.ERR_Range_Legend = nullptr;
    // Tested only after the old widgets are gone, so a call without the panel leaves an empty page
    // record rather than a half-built one.
    if (!f || !f->Panel_ERR_Check)
        return;

    QWidget *panel = f->Panel_ERR_Check;
    ERR_Page_Events *events = Page_Events(*f);
    for (int r = 1; r <= ERR_Range_Rows; ++r) {
        ERR_Range_Row_Widgets &row = ERR_Range_Page.Rows[std::size_t(r - 1)];
        const ERR_Range_Row_Info &info = ERR_Range_Row_Infos[std::size_t(r - 1)];

        auto *check = new QCheckBox(panel);
        check->setObjectName(QStringLiteral("ERR_Range_Check_%1").arg(r));
        check->setProperty(ERR_Range_Tag, r);
        check->setCursor(Qt::PointingHandCursor);
        // The check box is its own context object, so deleting it in a rebuild drops the
        // connection as well.
        QObject::connect(check, &QCheckBox::clicked, check, [r] { ERR_Range_Check_Click(r); });
        check->show();
        row.Row_Check = check;

        auto *label = new QLabel(panel);
        label->setObjectName(QStringLiteral("ERR_Range_Label_%1").arg(r));
        label->setProperty(ERR_Range_Tag, r);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(events);
        label->show();
        row.Row_Label = label;

        for (int m = 1; m <= ERR_Range_Thresholds; ++m) {
            // Packs row and threshold into one number: row 3, threshold 2 gives 32, which
            // ERR_Range_Threshold_Change splits again by 10. This holds while thresholds stay
            // below 10.
            const int tag = r * 10 + m;
            auto *edit = new TSpinEditFloat(panel);
            edit->setObjectName(QStringLiteral("ERR_Range_Edit_%1").arg(tag));
            edit->setProperty(ERR_Range_Tag, tag);
            edit->setCursor(Qt::PointingHandCursor);
            edit->Increment = 10;
            edit->MinValue = info.Edit_Min;
            edit->MaxValue = info.Edit_Max;
            edit->Precision = info.Precision;
            QObject::connect(edit, &TSpinEditFloat::OnChange, edit, [tag] { ERR_Range_Threshold_Change(tag); });
            edit->show();
            row.Row_Edit[std::size_t(m - 1)] = edit;
        }
    }

    // The legend lies under the editors that stand between its swatches.
    auto *legend = new QLabel(panel);
    legend->setObjectName(QStringLiteral("ERR_Range_Legend"));
    legend->setScaledContents(true);
    legend->setPixmap(legend_picture);
    legend->lower();
    ERR_Range_Page.ERR_Range_Legend = legend;
    legend->show();
}

// The texts are put together from translated words, so this has to run again after a change of
// language as well as after a rebuild. The array follows the row order: index 0 is the vaporizer
// temperature, index 5 the supply voltage.
void Main_Window_Implementation::ERR_Range_Captions()
{
    const auto text = [](const char *key) { return LNG_Text(QLatin1String(key)); };
    const QString temp = text("Label_GEN_Temp") + QLatin1Char(' ');
    const QString pressure = text("Label_GEN_Pressure") + QLatin1Char(' ');
    const QString bar = QStringLiteral(", ") + text("Dim_Bar_Long");
    const QString degrees = QStringLiteral(", \u00B0C");
    const QString captions[ERR_Range_Rows] = {
        temp + text("Label_GEN_TempVap") + degrees,
        temp + text("Label_GEN_TempGas") + degrees,
        pressure + text("Label_GEN_PressureVap") + bar,
        pressure + text("Label_GEN_PressureCollector") + bar,
        pressure + text("Label_GEN_PressureDifferent") + bar,
        text("Label_GEN_Battery") + QStringLiteral(", ") + text("Dim_Volt_Short"),
    };
    for (int r = 1; r <= ERR_Range_Rows; ++r)
        if (QLabel *label = ERR_Range_Page.Rows[std::size_t(r - 1)].Row_Label)
            label->setText(captions[r - 1]);
}

void ERR_Range_Captions() { Main_Window_Implementation::Instance().ERR_Range_Captions(); }

void ERR_Range_Show_Threshold(int row, int threshold)
{
    const ERR_Range_Row_Widgets *w = Row_Widgets(row);
    if (!w || threshold < 1 || threshold > ERR_Range_Thresholds)
        return;
    TSpinEditFloat *edit = w->Row_Edit[std::size_t(threshold - 1)];
    if (!edit)
        return;
    // The old flag is kept and put back rather than cleared, because ERR_Range_Show calls this
    // with Filling already true; clearing it here would let the remaining rows' changes through to
    // the handlers.
    const bool filling = ERR_Range_Page.Filling;
    ERR_Range_Page.Filling = true;
    edit->Set_Position(ERR_Range_Active_Set(ERR_Range_Row[std::size_t(row - 1)])[std::size_t(threshold - 1)]);
    ERR_Range_Page.Filling = filling;
}

// Copies the stored rows into the controls, never the other way. The editors show the set of the
// gas kind at the time of the call, so a change of LPG_on needs another call.
void ERR_Range_Show()
{
    const bool filling = ERR_Range_Page.Filling;
    ERR_Range_Page.Filling = true;
    for (int r = 1; r <= ERR_Range_Rows; ++r) {
        const ERR_Range_Row_Widgets &w = ERR_Range_Page.Rows[std::size_t(r - 1)];
        const bool enabled = ERR_Range_Row[std::size_t(r - 1)].Enabled;
        if (w.Row_Check)
            w.Row_Check->setChecked(enabled);
        for (int m = 1; m <= ERR_Range_Thresholds; ++m)
            if (TSpinEditFloat *edit = w.Row_Edit[std::size_t(m - 1)]) {
                // A row switched off keeps its thresholds on view, but they cannot be edited.
                edit->setEnabled(enabled);
                ERR_Range_Show_Threshold(r, m);
            }
    }
    if (Form_Orvix && Form_Orvix->CheckBox_ERR_Indic_GEN)
        Form_Orvix->CheckBox_ERR_Indic_GEN->setChecked(Settings.ERR_Indic_GEN);
    ERR_Range_Page.Filling = filling;
}

void ERR_Range_Check_Click(int row)
{
    const ERR_Range_Row_Widgets *w = Row_Widgets(row);
    if (!w || !w->Row_Check || ERR_Range_Page.Filling)
        return;
    ERR_Range_Row[std::size_t(row - 1)].Enabled = w->Row_Check->isChecked();
    // Refreshes the page so that the row's editors are enabled or disabled along with its switch.
    ERR_Range_Show();
}

void ERR_Range_Label_Click(int row)
{
    const ERR_Range_Row_Widgets *w = Row_Widgets(row);
    // Clicking the box, rather than setting it, sends the clicked signal, so the caption takes the
    // same path through ERR_Range_Check_Click as the box itself.
    if (w && w->Row_Check)
        w->Row_Check->click();
}

// Stores an edited threshold in the set of the current gas kind. For tag 31 (row 3, threshold 1,
// limits 10 to 400) a position of 450 stores 400, and since the two differ the editor is rewritten
// to 400. That rewrite runs under Filling, so it does not come back here as another change.
void ERR_Range_Threshold_Change(int tag)
{
    const int row = tag / 10, threshold = tag % 10;
    const ERR_Range_Row_Widgets *w = Row_Widgets(row);
    if (!w || threshold < 1 || threshold > ERR_Range_Thresholds || ERR_Range_Page.Filling)
        return;
    TSpinEditFloat *edit = w->Row_Edit[std::size_t(threshold - 1)];
    if (!edit)
        return;
    // The editor's limits bound what is stored; a text that already reads as the stored value is
    // left as typed, so the next key goes on from it.
    const int value = edit->SPF_Clamp(edit->Position());
    ERR_Range_Active_Set(ERR_Range_Row[std::size_t(row - 1)])[std::size_t(threshold - 1)] = value;
    if (edit->Position() != value)
        ERR_Range_Show_Threshold(row, threshold);
}

void ERR_Range_Default()
{
    // Resets both gas sets and the row switches, but leaves the fault switch,
    // Settings.ERR_Indic_GEN, as it is.
    ERR_Range_Defaults();
    ERR_Range_Show();
}

// Hands out the widgets of a built row. On false the arguments are left untouched, so the caller
// must test the result before using them.
bool ERR_Range_Row_Get(int row, QWidget *&check, QWidget *&label, std::array<QWidget *, ERR_Range_Thresholds> &edits)
{
    const ERR_Range_Row_Widgets *w = Row_Widgets(row);
    if (!w || !w->Row_Check)
        return false;
    check = w->Row_Check;
    label = w->Row_Label;
    for (std::size_t m = 0; m < edits.size(); ++m)
        edits[m] = w->Row_Edit[m];
    return true;
}

// Spreads five swatches over control_width, the first at the left edge and the last ending at the
// right. With swatch 20 and control_width 500 the step is 20 + (500 - 100) / 4 = 120: swatches
// start at 0, 120, 240, 360 and 480, with gaps of 100 for the four editors. Whole-number division
// may leave the last swatch up to 3 pixels short.
QImage ERR_Range_Legend_Draw(int width, int height, int swatch, int control_width, const QColor &ground)
{
    // At least one pixel each way, since a QPainter cannot paint on an image of no size.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    const int step = swatch + (control_width - 5 * swatch) / 4;
    // Bad, medium, good, medium, bad: the bands of ERR_Range_Classify from low to high, so each
    // editor stands between the two bands its threshold parts.
    static constexpr Color_Item_Id items[5] = {Color_Range_Bad_BG, Color_Range_Medium_BG, Color_Range_Good_BG,
                                               Color_Range_Medium_BG, Color_Range_Bad_BG};
    for (int k = 0; k < 5; ++k)
        painter.fillRect(QRect(k * step, 0, swatch, image.height()), TColor_To_QColor(Color_Get(items[k])));
    return image;
}

void ERR_Range_Draw_Legend()
{
    TForm_Orvix *f = Form_Orvix;
    QLabel *legend = ERR_Range_Page.ERR_Range_Legend;
    if (!f || !legend)
        return;
    // Drawn in design pixels, not at the size on the screen; the label's scaled contents stretch
    // the picture to fit. The colours are baked in, so a new colour scheme needs a new drawing.
    const QRect place = GEN_Design_Rect(legend);
    const int control_width = f->Label_ERR_Parameters_Control ? GEN_Design_Rect(f->Label_ERR_Parameters_Control).width() : place.width();
    legend->setPixmap(QPixmap::fromImage(
        ERR_Range_Legend_Draw(place.width(), place.height(), Range_Swatch_Width, control_width, Root_Colour())));
}

void ERR_Range_Color_Label(QLabel *label, TColor normal, ERR_Range_Class range_class)
{
    if (!label)
        return;
    // Works on a copy of the label's palette, so its other colour roles are kept.
    QPalette palette = label->palette();
    switch (range_class) {
    case ERR_Range_Normal:
        palette.setColor(QPalette::Window, Root_Colour());
        palette.setColor(QPalette::WindowText, TColor_To_QColor(normal));
        break;
    case ERR_Range_Warning:
        palette.setColor(QPalette::Window, TColor_To_QColor(Color_Get(Color_Range_Medium_BG)));
        palette.setColor(QPalette::WindowText, TColor_To_QColor(Color_Get(Color_Range_Medium_TXT)));
        break;
    case ERR_Range_Error:
        palette.setColor(QPalette::Window, TColor_To_QColor(Color_Get(Color_Range_Bad_BG)));
        palette.setColor(QPalette::WindowText, TColor_To_QColor(Color_Get(Color_Range_Bad_TXT)));
        break;
    }
    label->setPalette(palette);
    // The window colour of the palette is painted only with the fill on; a normal value turns it
    // off, so an earlier warning leaves no patch behind.
    label->setAutoFillBackground(range_class != ERR_Range_Normal);
}

void ERR_Range_Color_Indicators(TForm_Orvix *form)
{
    if (!form)
        return;
    // The indicator label of rows 1..6 (ERR_Range_Row_Infos names them).
    QLabel *const labels[ERR_Range_Rows] = {form->Data_GEN_TVap, form->Data_GEN_TGas, form->Data_GEN_PVap,
                                            form->Data_GEN_PColl, form->Data_GEN_PDiff, form->Data_GEN_Power};
    // Each row is coloured from its own value alone, so no row waits for another. A row switched
    // off classifies as normal and gets its own text colour back, whatever its value.
    for (const int row : {6, 1, 2, 3, 4, 5}) {
        const ERR_Range_Row_Info &info = ERR_Range_Row_Infos[std::size_t(row - 1)];
        ERR_Range_Color_Label(labels[row - 1], Color_Get(info.Color_Item),
                              ERR_Range_Classify(row, ERR_Range_Value(row, Live)));
    }
}
