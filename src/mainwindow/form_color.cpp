/*
 * Edits a table of colours that has an "on" and an "off" value per item. The combo box sets
 * Color_Editor.Color_Selected, the colour buttons run a dialog for that item and write the result
 * to Color_Table, and Color_Apply_Main then recolours the main window. Its Applied signal leads
 * back to Color_Editor_Refresh, which brings the samples, buttons and colour switch in line with
 * the settings and table. Selection and colours live outside the form, so the widgets are views
 * that can be refilled at each show.
 */
#include "mainwindow/form_color.h"

#include "core/lng.h"
#include "mainwindow/color_apply.h"
#include "core_ui/user_font.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

// Holds the selected item's index apart from the combo box, whose own index is cleared and
// refilled at each show.
Color_Editor_State Color_Editor;
TForm_Color *Form_Color = nullptr;

namespace {

constexpr int Sample_Width = 64;
constexpr int Sample_Height = 23;

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Guards each use of the selection as an index into Color_Table. It also rejects -1, which the
// combo box gives for no item.
bool Item_Valid(int item)
{
    return item >= 0 && item < Color_Items;
}

} // namespace

TForm_Color::TForm_Color(QWidget *parent) : TForm_Base(QStringLiteral("Form_Color"), QString(), QString(), parent)
{
    // Each recolouring of the main window ends with the editor showing the colours in force.
    connect(&Color_Apply_Notifier(), &Color_Apply_Events::Applied, this, [] { Color_Editor_Refresh(); });
    ComboBox_Colors = Named(new QComboBox(this), "ComboBox_Colors");
    ComboBox_Colors->setEditable(true);
    // Typed text is never added to the list, so a list position stays equal to the item's index in
    // the colour table.
    ComboBox_Colors->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Colors->setMaxVisibleItems(20);
    ComboBox_Colors->setMinimumWidth(260);
    Image_Color_ON = Named(new QLabel(this), "Image_Color_ON");
    Image_Color_OFF = Named(new QLabel(this), "Image_Color_OFF");
    for (QLabel *sample : {Image_Color_ON, Image_Color_OFF})
        sample->setFixedSize(Sample_Width, Sample_Height);
    Button_Color_ON = Named(new QPushButton(this), "Button_Color_ON");
    Button_Color_OFF = Named(new QPushButton(this), "Button_Color_OFF");
    Button_Default = Named(new QPushButton(this), "Button_Default");
    Button_Font_Setting = Named(new QPushButton(this), "Button_Font_Setting");
    CheckBox_Colors = Named(new QCheckBox(this), "CheckBox_Colors");
    CheckBox_Colors_Font = Named(new QCheckBox(this), "CheckBox_Colors_Font");
    Label_Colors = Named(new QLabel(this), "Label_Colors");
    Label_Colors_Font = Named(new QLabel(this), "Label_Colors_Font");
    ColorDialog = new TColorDialog(this, QStringLiteral("ColorDialog"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(ComboBox_Colors, 0, 0, 1, 3);
    grid->addWidget(Image_Color_ON, 1, 0);
    grid->addWidget(Button_Color_ON, 1, 1, 1, 2);
    grid->addWidget(Image_Color_OFF, 2, 0);
    grid->addWidget(Button_Color_OFF, 2, 1, 1, 2);
    const auto switch_row = [this](QCheckBox *check, QLabel *label) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(check);
        row->addWidget(label, 1);
        // The captions are separate labels and would ignore the mouse; eventFilter turns a click
        // on them into a click on the box beside them.
        label->installEventFilter(this);
        return row;
    };
    grid->addLayout(switch_row(CheckBox_Colors, Label_Colors), 3, 0, 1, 2);
    grid->addWidget(Button_Default, 3, 2);
    grid->addLayout(switch_row(CheckBox_Colors_Font, Label_Colors_Font), 4, 0, 1, 2);
    grid->addWidget(Button_Font_Setting, 4, 2);
    grid->setColumnStretch(1, 1);
    // The window takes the size its layout asks for, so it follows the length of the translated
    // captions and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // This signal comes both from picking an item and from typing, so the handler has to tell the
    // two apart.
    connect(ComboBox_Colors, &QComboBox::editTextChanged, this, [this] { ComboBox_ColorsChange(); });
    connect(Button_Color_ON, &QPushButton::clicked, this, [this] { Button_Color_ONClick(); });
    connect(Button_Color_OFF, &QPushButton::clicked, this, [this] { Button_Color_OFFClick(); });
    connect(Button_Default, &QPushButton::clicked, this, [this] { Button_DefaultClick(); });
    connect(Button_Font_Setting, &QPushButton::clicked, this, [this] { Button_Font_SettingClick(); });
    // clicked is emitted for user clicks and click(), not for setChecked, so FormShow and the
    // refresh can set the boxes without running the handlers.
    connect(CheckBox_Colors, &QCheckBox::clicked, this, [this] { CheckBox_ColorsClick(); });
    connect(CheckBox_Colors_Font, &QCheckBox::clicked, this, [this] { CheckBox_Colors_FontClick(); });

    Sample_Draw(Image_Color_ON, Color_Window_System);
    Sample_Draw(Image_Color_OFF, Color_Window_System);
    Translate();
}

// Runs in the constructor and again at each show, so a language change appears the next time the
// window opens.
void TForm_Color::Translate()
{
    const QString colour = LNG_Text(QStringLiteral("Color"));
    setWindowTitle(colour);
    Label_Colors->setText(colour + QLatin1String(" (") + LNG_Text(QStringLiteral("Turn_On_Off")) + QLatin1Char(')'));
    Label_Colors_Font->setText(LNG_Text(QStringLiteral("Colors_Text_Font")));
    Button_Default->setText(LNG_Text(QStringLiteral("Default")));
    Button_Font_Setting->setText(LNG_Text(QStringLiteral("Font")));
    Button_Color_ON->setText(colour + QLatin1String(" \"ON\""));
    Button_Color_OFF->setText(colour + QLatin1String(" \"OFF\""));
}

void TForm_Color::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

void TForm_Color::FormShow()
{
    Translate();
    // Clearing and filling the box changes its edit text; adding the first item to an empty box
    // even makes it current. Without this flag the handler would take that for a choice and
    // overwrite the stored selection with 0.
    filling_ = true;
    ComboBox_Colors->clear();
    // Items are added in the order of Color_Item_Names, and their positions are then used directly
    // as table indexes.
    for (const char *name : Color_Item_Names)
        ComboBox_Colors->addItem(LNG_Text(QLatin1String(name)));
    // Starts with no item and blank text. The refresh at the end puts back a valid stored
    // selection; otherwise the box stays blank.
    ComboBox_Colors->setCurrentIndex(-1);
    ComboBox_Colors->setEditText(QString());
    filling_ = false;
    CheckBox_Colors->setChecked(Settings.Colors_ON);
    // The second box stands for Settings.Colors_OFF, which is a setting of its own and not the
    // opposite of Colors_ON.
    CheckBox_Colors_Font->setChecked(Settings.Colors_OFF);
    Apply_User_Font(this, UF_All);
    Color_Editor_Refresh();
}

void TForm_Color::Sample_Draw(QLabel *sample, TColor colour)
{
    if (!sample)
        return;
    QPixmap picture(sample->size());
    picture.fill(Color_To_QColor(colour));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the given width and height, hence the -1: on
    // a 64 x 23 sample the border ends at column 63 and row 22.
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    // Painting must end before the pixmap is handed to the label, because a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    sample->setPixmap(picture);
}

// Does nothing while the form is missing or not shown; FormShow calls it, so a skipped refresh is
// made up at the next show. The switches are updated even without a valid selection, the samples
// just with one.
void Color_Editor_Refresh()
{
    TForm_Color *form = Form_Color;
    if (!form || !form->Shown)
        return;
    form->CheckBox_Colors->setChecked(Settings.Colors_ON);
    // The "on" colour can be changed in colour mode alone, and the "off" colour just while no skin
    // is on.
    form->Image_Color_ON->setEnabled(Settings.Colors_ON);
    form->Button_Color_ON->setEnabled(Settings.Colors_ON);
    form->Image_Color_OFF->setEnabled(!Settings.Skin_On);
    form->Button_Color_OFF->setEnabled(!Settings.Skin_On);
    const int item = Color_Editor.Color_Selected;
    if (!Item_Valid(item))
        return;
    if (item < form->ComboBox_Colors->count() && form->ComboBox_Colors->currentIndex() != item) {
        // Setting the index changes the edit text, which would call ComboBox_ColorsChange and from
        // there this function again. The blocker stops that until the end of the block.
        const QSignalBlocker quiet(form->ComboBox_Colors);
        form->ComboBox_Colors->setCurrentIndex(item);
    }
    form->Sample_Draw(form->Image_Color_ON, Color_Table.ON[std::size_t(item)]);
    // With a skin on the "off" sample is plain black; the stored colour is left alone and returns
    // once the skin is off.
    form->Sample_Draw(form->Image_Color_OFF, Settings.Skin_On ? clBlack : Color_Table.OFF[std::size_t(item)]);
}

// Changes the stored selection without redrawing; an open editor shows it at the next refresh.
void Color_Editor_Select_First()
{
    Color_Editor.Color_Selected = 0;
}

void Color_Editor_Show()
{
    if (!Form_Color)
        return;
    Form_Color->show();
    // For a window that is already open show() has no effect, so raising and activating bring it
    // to the front.
    Form_Color->raise();
    Form_Color->activateWindow();
}

void TForm_Color::ComboBox_ColorsChange()
{
    if (filling_)
        return;
    const QString text = ComboBox_Colors->currentText();
    int index = ComboBox_Colors->currentIndex();
    // While the user types, the current index can still point at the old item, so its text is
    // compared too. Trying the current index first matters for equal texts: if items 3 and 7 read
    // the same, picking 7 after a differently worded item keeps 7, where findText would return 3.
    if (index < 0 || ComboBox_Colors->itemText(index) != text)
        index = ComboBox_Colors->findText(text, Qt::MatchExactly);
    if (!Item_Valid(index)) {
        // Typed text is no item: the chosen item's text comes back.
        const int item = Color_Editor.Color_Selected;
        // Restoring the text fires the change signal again; the flag makes that nested call return
        // at once.
        filling_ = true;
        ComboBox_Colors->setEditText(Item_Valid(item) && item < ComboBox_Colors->count()
                                         ? ComboBox_Colors->itemText(item)
                                         : QString());
        filling_ = false;
        return;
    }
    Color_Editor.Color_Selected = index;
    Color_Editor_Refresh();
}

// colour is both input and result: it preselects the dialog's colour and is overwritten just when
// the dialog is accepted. On false it is unchanged.
bool TForm_Color::ColorDialog_Execute(QColor &colour)
{
    ColorDialog->Color = colour;
    if (!ColorDialog->Execute(this))
        return false;
    colour = ColorDialog->Color;
    return true;
}

void TForm_Color::Color_Choose(bool colour_mode)
{
    // With no valid selection the first item is edited, which keeps the index below within the
    // table.
    if (!Item_Valid(Color_Editor.Color_Selected))
        Color_Editor.Color_Selected = 0;
    const std::size_t item = std::size_t(Color_Editor.Color_Selected);
    // A reference into the table, so the later assignment changes the stored colour itself.
    // Cancelling returns before that, leaving table, sample and main window untouched.
    TColor &value = colour_mode ? Color_Table.ON[item] : Color_Table.OFF[item];
    QColor colour = Color_To_QColor(value);
    if (!ColorDialog_Execute(colour))
        return;
    value = Color_From_QColor(colour);
    Sample_Draw(colour_mode ? Image_Color_ON : Image_Color_OFF, value);
    Color_Apply_Main();
}

void TForm_Color::Button_Color_ONClick()
{
    Color_Choose(true);
}

void TForm_Color::Button_Color_OFFClick()
{
    Color_Choose(false);
}

// The editor is redrawn from the table first, and then the main window is recoloured.
void TForm_Color::Button_DefaultClick()
{
    Color_Defaults();
    Color_Editor_Refresh();
    Color_Apply_Main();
}

void TForm_Color::Button_Font_SettingClick()
{
    // Triggers the main window's menu action, so the button and the menu share one route. Without
    // the main window or the action the click does nothing.
    if (Form_Orvix && Form_Orvix->Menu_Tools_Font)
        Form_Orvix->Menu_Tools_Font->trigger();
}

void TForm_Color::CheckBox_ColorsClick()
{
    // The Options dialog's switch is the one place colour mode changes.
    Options_Colors_Switch(CheckBox_Colors->isChecked());
    // Sets the box from Settings.Colors_ON again, so it shows the setting that resulted and not
    // merely what was clicked.
    Color_Editor_Refresh();
}

void TForm_Color::CheckBox_Colors_FontClick()
{
    // The setting is stored before the recolouring starts, so code run by Color_Apply_Main reads
    // the new value.
    Settings.Colors_OFF = CheckBox_Colors_Font->isChecked();
    Color_Apply_Main();
    Color_Editor_Refresh();
}

bool TForm_Color::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release of whichever mouse button. click() toggles the box and emits clicked, so a
    // caption runs the same handler as its box; returning true ends the event there.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label_Colors) {
            CheckBox_Colors->click();
            return true;
        }
        if (watched == Label_Colors_Font) {
            CheckBox_Colors_Font->click();
            return true;
        }
    }
    return TForm_Base::eventFilter(watched, event);
}
