/*
 * Runs the navigation between the configuration pages: an overview of big icons with captions, a
 * strip of small icons with a frame round the current one, and the panel of the chosen page.
 * Config_Editor_Data holds the shared state: the enabled pages, the current page and the lock.
 * Clicks and the three buttons go through CFG_Page_Click, which lifts the lock and calls
 * CFG_Page_Show; that finds an enabled page with CFG_Page_Resolve, switches the panels and places
 * the frame. CFG_Navigator_Build has to come before CFG_Navigator_Hints, which fills the captions
 * it made and draws the pictures.
 */
#include "config/cfg_navigator.h"
#include "config/config_implementation_class.h"

#include "config/cfg_hints.h"

#include "config/cfg_page_controls.h"
#include "core/globals.h"
#include "core_ui/picture_file.h"
#include "core/lng.h"
#include "mainwindow/viewer_window_capture_interface.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/startup_deferral.h"
#include "link/config_editor_data.h"

#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// A page's picture file, relative to Config_PNG_Dir, and the language key that serves both as its
// caption in the overview and as the help line when the page opens.
struct Page_Record
{
    const char *icon;
    const char *caption_key;
};

// Entry 0 is empty so that page numbers 1 to 10 index the table directly. The order has to match
// the panels in Page_Panel and the flags in CFG_Page_Enabled.
const Page_Record Pages[11] = {
    {"", ""},
    {"CFG_RPM.png", "CFG_RPM_Source_Hint"},
    {"CFG_Petrol_Gas.png", "CFG_SwitchPG_Hint"},
    {"CFG_Gas_Petrol.png", "CFG_SwitchGP_Hint"},
    {"CFG_Gas_Petrol_Gas.png", "CFG_SwitchGP_RPM_Hint"},
    {"CFG_Gas_Inject.png", "CFG_Gas_Injection_Hint"},
    {"CFG_Petrol_Inject.png", "CFG_Petrol_Inject_Hint"},
    {"CFG_Map.png", "CFG_Save_Map_Hint"},
    {"CFG_Sensors.png", "CFG_Sensors_Hint"},
    {"CFG_Infl.png", "CFG_Influence_Hint"},
    {"CFG_Car.png", "CFG_DTB_Car_Hint"},
};

const char *const Frame_File = "CFG_Frame.png";
// The dynamic property that holds a label's page number; its presence is what marks a widget as
// the navigator's for the mouse filter.
const char *const Tag = "CFG_Page_Tag";

// The icon and caption entries are QPointers: they turn null when a label is deleted, and the
// tests for a missing label throughout this unit rely on that.
CFG_Navigator_Widgets Widgets;

Config_Editor_State &State() { return Config_Editor_Data; }

QWidget *Page_Panel(int page)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return nullptr;
    QWidget *const panels[11] = {nullptr,          f->Panel_CFG_RPM, f->Panel_CFG_PG,     f->Panel_CFG_GP,
                                 f->Panel_CFG_GPG, f->Panel_CFG_GI,  f->Panel_CFG_PI,     f->Panel_CFG_Map,
                                 f->Panel_CFG_Sensor, f->Panel_CFG_Fac, f->Panel_CFG_Car};
    // Page 0, the overview, and numbers out of range have no panel.
    return page >= 1 && page <= 10 ? panels[page] : nullptr;
}

// Mouse on the navigator's pictures and captions: a press shows the page of the control's tag;
// a move over a big icon or caption lights that page's caption.
class Navigator_Mouse final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QVariant tag = watched->property(Tag);
        if (!tag.isValid())
            return false;
        const int page = tag.toInt();
        if (event->type() == QEvent::MouseButtonPress) {
            CFG_Page_Click(page);
            // The press is consumed here, whereas moves are passed on to the label.
            return true;
        }
        if (event->type() == QEvent::MouseMove && watched->property("CFG_Big").toBool())
            Light_Caption(page);
        return false;
    }

private:
    static void Light_Caption(int page)
    {
        // Each caption is set on every move: the page under the pointer turns yellow and the rest
        // take their parent's button colour, which also puts out the one lit before.
        for (int k = 1; k <= 10; ++k) {
            QLabel *caption = Widgets.Caption[k];
            if (!caption)
                continue;
            QPalette palette = caption->palette();
            const QColor face = caption->parentWidget() ? caption->parentWidget()->palette().color(QPalette::Button)
                                                        : palette.color(QPalette::Button);
            palette.setColor(QPalette::Window, k == page ? QColor(Qt::yellow) : face);
            caption->setPalette(palette);
        }
    }
};

// One filter serves all the labels. It belongs to the main window and this pointer turns null with
// it, so the next build makes a new one.
QPointer<Navigator_Mouse> Mouse;

QLabel *Tagged_Label(QWidget *parent, int page, const QString &name, bool big)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(Tag, page);
    label->setProperty("CFG_Big", big);
    // Without tracking, moves would arrive only while a mouse button is held, and the captions
    // would not light up under the pointer.
    label->setMouseTracking(true);
    // CFG_Navigator_Build creates the filter before it makes the first label.
    label->installEventFilter(Mouse);
    return label;
}

bool Icon_File_Present(int page)
{
    return QFileInfo::exists(Config_PNG_Dir + QString::fromLatin1(Pages[page].icon));
}

void Connect_Page_Buttons(CFG_Page_Controls &f)
{
    // Once per window.
    if (f.property("CFG_Page_Buttons_Connected").toBool())
        return;
    // The mark sits on the controls object itself, so repeated builds do not connect twice and a
    // click moves by one page, while a new object gets its own connections.
    f.setProperty("CFG_Page_Buttons_Connected", true);
    QObject::connect(f.Button_CFG_Btn_Close, &QPushButton::clicked, &f, [] { Button_CFG_Btn_CloseClick(); });
    QObject::connect(f.Button_CFG_Btn_Back, &QPushButton::clicked, &f, [] { Button_CFG_Btn_BackClick(); });
    QObject::connect(f.Button_CFG_Btn_Next, &QPushButton::clicked, &f, [] { Button_CFG_Btn_NextClick(); });
}

} // namespace

QString CFG_Page_Icon_File(int n)
{
    return n >= 1 && n <= 10 ? QString::fromLatin1(Pages[n].icon) : QString();
}

QString CFG_Page_Caption_Key(int n)
{
    return n >= 1 && n <= 10 ? QString::fromLatin1(Pages[n].caption_key) : QString();
}

// Lays out the enabled pages as a grid of up to four big icons per row and as a strip of small
// ones. Disabled pages leave no hole, and their rectangles stay as default-constructed. With W =
// 1050, H = 700 and ten pages there are 3 rows and the size starts at 200; 3 * 200 + 4 * 30 = 720
// is too high, as is 705 at size 195, so the icons end at 190 with Top0 = 20 and Left0 = 70.
CFG_Navigator_Geometry CFG_Navigator_Compute(int W, int H, int help_width, const std::array<bool, 11> &enabled)
{
    CFG_Navigator_Geometry g;
    int count = 0;
    for (int k = 1; k <= 10; ++k)
        count += enabled[k] ? 1 : 0;
    g.Rows = count / 4 + (count % 4 ? 1 : 0);
    // The 250 covers the three gaps of 50 between four icons and leaves 100 for the two sides.
    g.Size = (W - 250) / 4;
    // Smaller icons until the rows and their gaps fit the height (never below one pixel).
    while (g.Size > 1 && H < g.Rows * g.Size + (g.Rows + 1) * 30)
        g.Size -= 5;
    // Steps of five can jump past one, from 3 to -2 for instance, so the size is raised again
    // here.
    g.Size = std::max(g.Size, 1);
    g.Top0 = (H - g.Rows * g.Size - g.Rows * 30) / 2;
    g.Left0 = (W - 4 * g.Size - 150) / 2;
    // The strip is sized for ten icons however many are enabled: nine gaps of 2 make 18, and 4
    // more are kept for the margins. A help width of 522 gives icons of 50 and a margin of 2.
    g.Small = std::max((help_width - 22) / 10, 1);
    g.Margin = (help_width - 10 * g.Small - 18) / 2;
    int k = 0;
    for (int page = 1; page <= 10; ++page) {
        if (!enabled[page])
            continue;
        // The slot k counts enabled pages only. In the example above the sixth one has k = 5, so
        // column 1 and row 1, at left 70 + 240 = 310 and top 20 + 220 = 240.
        const int c = k % 4, r = k / 4;
        const int top = g.Top0 + r * (g.Size + 30), left = g.Left0 + c * (g.Size + 50);
        g.Icon[page] = QRect(left, top, g.Size, g.Size);
        // A caption is 22 wider than its icon on either side, which leaves 6 of the 50 between
        // neighbouring captions; its height of 16 fits into the 30 below the icon.
        g.Caption[page] = QRect(left - 22, top + g.Size + 2, g.Size + 44, 16);
        g.Small_Icon[page] = QRect(g.Margin + k * (g.Small + 2), 4, g.Small, g.Small);
        ++k;
    }
    return g;
}

QRect CFG_Navigator_Frame_Rect(const QRect &icon)
{
    // Two pixels stand out on each side. The top is fixed at 2 because the small icons lie at 4.
    return QRect(icon.left() - 2, 2, icon.width() + 4, icon.height() + 4);
}

const CFG_Navigator_Widgets &CFG_Navigator()
{
    return Widgets;
}

namespace {

// Shared by the two places that put the drawing off, so that both refer to the same pending draw.
bool Pictures_Pending = false;
void Navigator_Pictures_Draw();

// While the program starts on another page, the pictures are read once, after the main window has
// painted (true: they wait).
bool Pictures_Wait()
{
    // The page number is tested first, so nothing is put off when the program starts on the
    // configuration page.
    return Settings.Page_Number != 1 && Startup_Draw_Later(Pictures_Pending, &Navigator_Pictures_Draw);
}

} // namespace

void CFG_Navigator_Build()
{
    TForm_Orvix *f = Form_Orvix;
    CFG_Page_Controls *pg = CFG_Pages();
    if (!f || !f->Panel_CFG || !pg || !pg->Panel_CFG_Small_ICO)
        return;
    if (!Mouse)
        Mouse = new Navigator_Mouse(f);
    Connect_Page_Buttons(*pg);

    const std::array<bool, 11> &enabled = State().CFG_Page_Enabled;
    // The overview gets what the neighbouring panels leave: the width without the indicator panel,
    // and the height without the info and page panels.
    const int W = GEN_Design_Rect(f->Panel_Orvix).width() - GEN_Design_Rect(f->Panel_GEN_Ind).width();
    const int H = GEN_Design_Rect(f->Panel_Orvix).height() - GEN_Design_Rect(f->Panel_GEN_Info).height()
                  - GEN_Design_Rect(f->Panel_GEN_Pages).height();
    const CFG_Navigator_Geometry g = CFG_Navigator_Compute(W, H, GEN_Design_Rect(pg->Panel_CFG_Help).width(), enabled);

    // The frame first, so that the small icons lie over it.
    if (!Widgets.Frame) {
        Widgets.Frame = new QLabel(pg->Panel_CFG_Small_ICO);
        Widgets.Frame->setObjectName(QStringLiteral("Image_CFG_Frame"));
        Widgets.Frame->setScaledContents(true);
        Widgets.Frame->lower();
    }
    // Only the size of a first-slot frame matters here; CFG_Navigator_Frame_Place moves it to the
    // current page's icon.
    GEN_Set_Design_Rect(Widgets.Frame, 2, 2, g.Small + 4, g.Small + 4);
    const QString frame_path = Config_PNG_Dir + QString::fromLatin1(Frame_File);
    if (QFileInfo::exists(frame_path) && !Pictures_Wait())
        Widgets.Frame->setPixmap(Picture_File_Pixmap(frame_path));
    Widgets.Frame->hide();

    for (int page = 1; page <= 10; ++page) {
        // Deleting a label empties its QPointer, so a page switched on again later gets new
        // labels, and deleting one that was not made does nothing.
        if (!enabled[page]) {
            // A page switched off since the last build loses its icons.
            for (QPointer<QLabel> *w : {&Widgets.Icon[page], &Widgets.Caption[page], &Widgets.Small[page]})
                delete w->data();
            continue;
        }
        const QString n = QString::number(page);
        // The icon stands for all three labels, since they are created and deleted together.
        if (!Widgets.Icon[page]) {
            Widgets.Icon[page] = Tagged_Label(f->Panel_CFG, page, QStringLiteral("Image_CFG_Page_") + n, true);
            Widgets.Icon[page]->setScaledContents(true);
            Widgets.Icon[page]->setAttribute(Qt::WA_TranslucentBackground);
            Widgets.Icon[page]->setCursor(Qt::PointingHandCursor);
            Widgets.Caption[page] = Tagged_Label(f->Panel_CFG, page, QStringLiteral("Label_CFG_Page_") + n, true);
            Widgets.Caption[page]->setAlignment(Qt::AlignCenter);
            Widgets.Caption[page]->setAutoFillBackground(true);
            Widgets.Caption[page]->setCursor(Qt::PointingHandCursor);
            Widgets.Small[page] = Tagged_Label(pg->Panel_CFG_Small_ICO, page, QStringLiteral("Image_CFG_Small_") + n, false);
            Widgets.Small[page]->setScaledContents(true);
            const QString path = Config_PNG_Dir + CFG_Page_Icon_File(page);
            if (QFileInfo::exists(path) && !Pictures_Wait()) {
                const QPixmap picture = Picture_File_Pixmap(path);
                Widgets.Icon[page]->setPixmap(picture);
                Widgets.Small[page]->setPixmap(picture);
            }
        }
        // Labels that exist already are placed again too, because switching one page on or off
        // shifts the slots of those after it.
        GEN_Set_Design_Rect(Widgets.Icon[page], g.Icon[page]);
        GEN_Set_Design_Rect(Widgets.Caption[page], g.Caption[page]);
        GEN_Set_Design_Rect(Widgets.Small[page], g.Small_Icon[page]);
        // A child created after its parent became visible stays hidden until it is shown. The big
        // icons and captions get their visibility from CFG_Navigator_Frame_Place.
        Widgets.Small[page]->show();
    }

    // CFG_Page_Show returns at once while the lock is set, and the build has to end on the
    // overview.
    State().CFG_Page_Lock = false;
    CFG_Page_Show(0);
}

void CFG_Navigator_Frame_Place()
{
    const int current = State().CFG_Page_Current;
    // A number outside 1 to 10 counts as the overview; it is tested before current is used as an
    // index below.
    const bool overview = current < 1 || current > 10;
    for (int page = 1; page <= 10; ++page) {
        if (Widgets.Icon[page])
            Widgets.Icon[page]->setVisible(overview);
        if (Widgets.Caption[page])
            Widgets.Caption[page]->setVisible(overview);
    }
    if (!Widgets.Frame)
        return;
    // The current page may have no small icon, and then there is nothing to frame.
    if (overview || !Widgets.Small[current]) {
        Widgets.Frame->hide();
        return;
    }
    GEN_Set_Design_Rect(Widgets.Frame, CFG_Navigator_Frame_Rect(GEN_Design_Rect(Widgets.Small[current])));
    Widgets.Frame->show();
    // Small icons may have been made again since the frame was created, so it is put back beneath
    // them each time.
    Widgets.Frame->lower();
}

QImage CFG_Navigator_Caption_Image(int w, int h, const QString &caption, int font_size)
{
    // At least one pixel each way: an image of zero size is null and cannot be painted on.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(font_size);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The text's top-left corner at (6, -3).
    const QFontMetrics metrics(font);
    // drawText takes the baseline, so the ascent is added to get from the top edge to it; an
    // ascent of 17 puts the baseline at 14.
    painter.drawText(QPoint(6, -3 + metrics.ascent()), caption);
    return image;
}

namespace {

// The frame and the icons of the pages: each icon's file, or its caption drawn.
void Navigator_Pictures_Draw()
{
    const QString frame_path = Config_PNG_Dir + QString::fromLatin1(Frame_File);
    if (Widgets.Frame && QFileInfo::exists(frame_path))
        Widgets.Frame->setPixmap(Picture_File_Pixmap(frame_path));
    for (int page = 1; page <= 10; ++page) {
        // The caption stands for the page's three labels; without it the page is disabled or not
        // built yet.
        if (!Widgets.Caption[page])
            continue;
        if (Icon_File_Present(page)) {
            // The picture is (re)loaded here too: the program folder is known only after start-up.
            const QPixmap picture = Picture_File_Pixmap(Config_PNG_Dir + CFG_Page_Icon_File(page));
            Widgets.Icon[page]->setPixmap(picture);
            Widgets.Small[page]->setPixmap(picture);
            continue;
        }
        // The text drawn is the caption's own, which is why CFG_Navigator_Hints sets the captions
        // before it calls this.
        const QString caption = Widgets.Caption[page]->text();
        const QRect big = GEN_Design_Rect(Widgets.Icon[page]), small = GEN_Design_Rect(Widgets.Small[page]);
        Widgets.Icon[page]->setPixmap(QPixmap::fromImage(CFG_Navigator_Caption_Image(big.width(), big.height(), caption, 18)));
        Widgets.Small[page]->setPixmap(
            QPixmap::fromImage(CFG_Navigator_Caption_Image(small.width(), small.height(), caption, 8)));
    }
}

} // namespace

void CFG_Navigator_Hints()
{
    for (int page = 1; page <= 10; ++page)
        if (Widgets.Caption[page])
            Widgets.Caption[page]->setText(LNG_Text(CFG_Page_Caption_Key(page)));
    // The pictures show on the configuration page only: while the program starts on another page
    // they are read once, after the main window has painted.
    if (Settings.Page_Number == 1 || !Startup_Draw_Later(Pictures_Pending, &Navigator_Pictures_Draw))
        Navigator_Pictures_Draw();
}

std::array<QWidget *, 10> CFG_Navigator_Icons()
{
    std::array<QWidget *, 10> icons{};
    // Page 1 is at index 0, and a page without a small icon leaves a null entry that callers have
    // to expect.
    for (int page = 1; page <= 10; ++page)
        icons[page - 1] = Widgets.Small[page];
    return icons;
}

// Tries one page number, records the outcome as the current page and returns it. Below 1 it takes
// the first enabled page and greys Back; above 10 it takes the last one and greys Next. A disabled
// page within the range gives 0, which tells CFG_Page_Show to try the next number.
int CFG_Page_Resolve(std::int16_t n)
{
    CFG_Page_Controls *f = CFG_Pages();
    const auto enable = [f](bool back, bool next) {
        if (f && f->Button_CFG_Btn_Back)
            f->Button_CFG_Btn_Back->setEnabled(back);
        if (f && f->Button_CFG_Btn_Next)
            f->Button_CFG_Btn_Next->setEnabled(next);
    };
    const std::array<bool, 11> &enabled = State().CFG_Page_Enabled;
    State().CFG_Page_Current = 0;
    int page = 0;
    bool back = true, next = true;
    if (n < 1) {
        for (int p = 1; p <= 10 && !page; ++p)
            page = enabled[p] ? p : 0;
        back = false;
    } else if (n > 10) {
        for (int p = 10; p >= 1 && !page; --p)
            page = enabled[p] ? p : 0;
        next = false;
    } else if (enabled[n]) {
        page = n;
        // Back and Next are greyed by page number, not by what is enabled beyond. With page 1
        // disabled, Back on page 2 is still live: it asks for 1, then 0, and lands on page 2 again
        // with Back greyed.
        back = n != 1;
        next = n != 10;
    }
    enable(back, next);
    State().CFG_Page_Current = std::int16_t(page);
    return page;
}

void Config_Editor_Implementation::CFG_Page_Show(std::int16_t n)
{
    if (State().CFG_Page_Lock)
        return;
    if (n < 1) {
        // The overview: no page is current (a negative request is kept as 0).
        State().CFG_Page_Current = 0;
    } else {
        // The direction has to be taken before the search, because CFG_Page_Resolve resets the
        // current page. With page 5 disabled, going from 4 to 5 ends on 6 and going from 6 to 5
        // ends on 4, if those are enabled. From the overview the search runs upwards.
        const int d = State().CFG_Page_Current < n ? 1 : -1;
        // The search ends at the latest one step beyond either end, where the first or last enabled
        // page is taken; with no page enabled at all it gives the overview.
        int p = n;
        // The longest way, from 1 up to 11 or from 10 down to 0, takes 11 tries, so 13 are enough.
        for (int step = 0; step < 13; ++step, p += d)
            if (CFG_Page_Resolve(std::int16_t(p)))
                break;
    }
    // Read back from the state, since the page found may differ from the one asked for.
    const int current = State().CFG_Page_Current;
    if (CFG_Page_Controls *f = CFG_Pages()) {
        if (f->Panel_CFG_Help)
            f->Panel_CFG_Help->setVisible(current != 0);
        if (f->Panel_CFG_Buttons)
            f->Panel_CFG_Buttons->setVisible(current != 0);
        for (int page = 1; page <= 10; ++page)
            if (QWidget *panel = Page_Panel(page))
                panel->setVisible(page == current);
    }
    // The overview leaves the help text alone; its panel has just been hidden.
    if (current != 0)
        Hint_Show_Text(LNG_Text(CFG_Page_Caption_Key(current)));
    CFG_Navigator_Frame_Place();
}

void CFG_Page_Show(std::int16_t n) { Config_Editor_Implementation::Instance().CFG_Page_Show(n); }

void CFG_Page_Click(int n)
{
    // A click or a button overrides the lock, while a direct call of CFG_Page_Show respects it.
    State().CFG_Page_Lock = false;
    CFG_Page_Show(std::int16_t(n));
    // Runs after the page has changed, and only for navigation that comes through here, not for
    // direct calls of CFG_Page_Show.
    if (Master_Mode)
        Viewer_Window_Capture().Viewer_Windows_Write();
}

void Button_CFG_Btn_CloseClick()
{
    CFG_Page_Click(0);
}

void Button_CFG_Btn_BackClick()
{
    // The neighbour is asked for by plain number; CFG_Page_Show steps over disabled pages in the
    // same direction.
    CFG_Page_Click(State().CFG_Page_Current - 1);
}

void Button_CFG_Btn_NextClick()
{
    CFG_Page_Click(State().CFG_Page_Current + 1);
}
