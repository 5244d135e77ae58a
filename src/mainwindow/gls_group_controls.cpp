/*
 * Builds the child controls of the level sensor group box and ties their signals to the routines
 * that act on them. Create_GLS_Group_Controls makes each control at its design place and stores
 * its pointer in the main form; the numbered lookups and the lamp list only read those pointers,
 * so it has to run first. User actions are passed on to Level_Sensor_Group(), apart from the Set
 * button, which calls a free handler. Two small event filters make labels answer the mouse like
 * the check box or button they belong to.
 */
#include "mainwindow/gls_group_controls.h"

#include "mainwindow/level_sensor_group_interface.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/menu_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace {

using Design_Controls::Make;
using Design_Controls::Label;
using Design_Controls::Image;

QPushButton *Button(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *button = Make<QPushButton>(parent, name, left, top, width, height);
    // Reached with the Tab key only: a mouse click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A read-only value box.
QLineEdit *Value_Edit(QWidget *parent, const char *name, int left, int top, int width, int height, int font_px)
{
    auto *edit = Make<QLineEdit>(parent, name, left, top, width, height);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    // Neither Tab nor a click stops here, since there is nothing to type; the text is set by code.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setTextMargins(0, 0, 0, 0);
    GEN_Set_Design_Font_Size(edit, font_px);
    return edit;
}

// The captions of the configuration pages are drawn in the regular weight, not in the bold of
// the window's own font.
void Regular_Weight(QWidget *label)
{
    // font() hands out a copy, so the change takes effect only once it is set back on the label.
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
}

// Clicking the caption label of a check box toggles the check box, as a click on the box would.
class Caption_Click : public QObject
{
public:
    // The label becomes the parent of the filter and deletes it, so the caller may create one with
    // new and keep no pointer.
    Caption_Click(QLabel *label, QCheckBox *box) : QObject(label), Box(box) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *label = static_cast<QWidget *>(watched);
            // A pressed label keeps receiving the mouse until the release, even with the pointer
            // dragged off it. The position test drops such a release, as a real check box does,
            // and a disabled box stays as it is. click() is used because it emits clicked, which
            // the option handlers listen to; setChecked would change the box without running them.
            if (Box->isEnabled() && label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                Box->click();
            // The left release ends here whether or not the box was toggled; other events go on to
            // the label.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: the box and its caption are children of the same panel and go away with it.
    QCheckBox *Box;
};

// The mode label lies over the mode button and answers a click as the button does.
class Mode_Label_Click : public QObject
{
public:
    explicit Mode_Label_Click(QLabel *label) : QObject(label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The button underneath gets no mouse events where the label covers it, so the label calls
        // the button's handler itself.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Level_Sensor_Group().Button_CFG_GLS_SW_ModeClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The bar for position n, counted from 1 to 5; any other number gives null, so a caller with an
// unchecked number has to test the result.
QSlider *GLS_Group_Controls::GLS_Bar(int n) const
{
    // Filled anew on each call, so it holds the pointers the form has at that moment.
    const std::array<QSlider *, 5> bars = {TrackBar_CFG_GLS_Pos1, TrackBar_CFG_GLS_Pos2, TrackBar_CFG_GLS_Pos3,
                                           TrackBar_CFG_GLS_Pos4, TrackBar_CFG_GLS_Pos5};
    return n >= 1 && n <= 5 ? bars[size_t(n - 1)] : nullptr;
}

// The value box under bar n, with the same numbering and the same null outside 1 to 5 as GLS_Bar.
QLineEdit *GLS_Group_Controls::GLS_Bar_Edit(int n) const
{
    const std::array<QLineEdit *, 5> edits = {Edit_CFG_GLS_Pos1, Edit_CFG_GLS_Pos2, Edit_CFG_GLS_Pos3,
                                              Edit_CFG_GLS_Pos4, Edit_CFG_GLS_Pos5};
    return n >= 1 && n <= 5 ? edits[size_t(n - 1)] : nullptr;
}

// Red first, the greens at 1 to 5, yellow last: the index of a green lamp equals the number of its
// bar. This is not the order on screen, where yellow stands right beside red.
std::array<QLabel *, 7> GLS_Group_Controls::GLS_Lamps() const
{
    return {Image_CFG_GLS_Led_Red,    Image_CFG_GLS_Led_Green1, Image_CFG_GLS_Led_Green2, Image_CFG_GLS_Led_Green3,
            Image_CFG_GLS_Led_Green4, Image_CFG_GLS_Led_Green5, Image_CFG_GLS_Led_Yellow};
}

void Create_GLS_Group_Controls(TForm_Orvix &f, QGroupBox *group)
{
    // Without a group box nothing is created and the form's pointers stay as they were.
    if (!group)
        return;
    // Design geometry inside the 300 x 220 box: the type box, the scale, marker, lamps, bars and
    // voltages on the left, the options (or the SOFTWARE panel) and the buttons on the right.
    f.ComboBox_CFG_GLS_Type = Make<QComboBox>(group, "ComboBox_CFG_GLS_Type", 6, 20, 158, 22);
    f.ComboBox_CFG_GLS_Type->setEditable(false);

    // The captions are 14 high, so their middles lie at 63, 104 and 145: the top, centre and
    // bottom of the marker picture, which starts at 63 and is 82 high. Moving one means moving the
    // other.
    f.Label_CFG_GLS_Level_Min = Label(group, "Label_CFG_GLS_Level_Min", 2, 56, 18, 14, Qt::AlignRight | Qt::AlignVCenter);
    f.Label_CFG_GLS_Level_Half = Label(group, "Label_CFG_GLS_Level_Half", 2, 97, 18, 14, Qt::AlignRight | Qt::AlignVCenter);
    f.Label_CFG_GLS_Level_Max = Label(group, "Label_CFG_GLS_Level_Max", 2, 138, 18, 14, Qt::AlignRight | Qt::AlignVCenter);
    f.Label_CFG_GLS_Level_Min->setText(QStringLiteral("0.0"));
    f.Label_CFG_GLS_Level_Half->setText(QStringLiteral("2.5"));
    f.Label_CFG_GLS_Level_Max->setText(QStringLiteral("5.0"));
    for (QLabel *scale : {f.Label_CFG_GLS_Level_Min, f.Label_CFG_GLS_Level_Half, f.Label_CFG_GLS_Level_Max})
        GEN_Set_Design_Font_Size(scale, 10);
    f.Image_CFG_GLS_CurrVolt = Image(group, "Image_CFG_GLS_CurrVolt", 21, 63, 10, 82);

    f.Image_CFG_GLS_Led_Red = Image(group, "Image_CFG_GLS_Led_Red", 4, 44, 12, 12);
    f.Image_CFG_GLS_Led_Yellow = Image(group, "Image_CFG_GLS_Led_Yellow", 20, 44, 12, 12);
    // Addresses of the form's members, in bar order, so that one loop can create the controls and
    // fill in the pointers.
    QLabel **greens[5] = {&f.Image_CFG_GLS_Led_Green1, &f.Image_CFG_GLS_Led_Green2, &f.Image_CFG_GLS_Led_Green3,
                          &f.Image_CFG_GLS_Led_Green4, &f.Image_CFG_GLS_Led_Green5};
    QSlider **bars[5] = {&f.TrackBar_CFG_GLS_Pos1, &f.TrackBar_CFG_GLS_Pos2, &f.TrackBar_CFG_GLS_Pos3,
                         &f.TrackBar_CFG_GLS_Pos4, &f.TrackBar_CFG_GLS_Pos5};
    QLineEdit **edits[5] = {&f.Edit_CFG_GLS_Pos1, &f.Edit_CFG_GLS_Pos2, &f.Edit_CFG_GLS_Pos3, &f.Edit_CFG_GLS_Pos4,
                            &f.Edit_CFG_GLS_Pos5};
    for (int k = 0; k < 5; ++k) {
        // Columns of 26 start at 34, 60, 86, 112 and 138; the last ends at 164, flush with the
        // type box. A lamp of 12 set in by 7 stands centred over its bar.
        const int left = 34 + 26 * k;
        const QByteArray n = QByteArray::number(k + 1);
        *greens[k] = Image(group, QByteArray("Image_CFG_GLS_Led_Green" + n).constData(), left + 7, 44, 12, 12);
        QSlider *bar = Make<QSlider>(group, QByteArray("TrackBar_CFG_GLS_Pos" + n).constData(), left, 58, 26, 92);
        bar->setOrientation(Qt::Vertical);
        bar->setInvertedAppearance(true);   // 0 at the top, as the marker
        bar->setRange(0, 1023);
        bar->setPageStep(10);
        *bars[k] = bar;
        *edits[k] = Value_Edit(group, QByteArray("Edit_CFG_GLS_Pos" + n).constData(), left, 151, 26, 18, 9);
        // Connected after the range is set, so the set-up does not reach the handler. valueChanged
        // also fires when code moves the bar, not just on a drag. k is captured by value because
        // the loop variable is gone by then; the handler gets the number from 1, as GLS_Bar takes
        // it.
        QObject::connect(bar, &QSlider::valueChanged, &f, [k] { Level_Sensor_Group().TrackBar_CFG_GLS_PosChange(k + 1); });
    }

    // The sensor voltage: its caption over two lines on the left of the frame, the value on the right.
    f.Label_CFG_GLS_CurrFon = Label(group, "Label_CFG_GLS_CurrFon", 2, 172, 162, 44);
    f.Label_CFG_GLS_CurrFon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f.Label_CFG_GLS_CurrVolt = Label(group, "Label_CFG_GLS_CurrVolt", 6, 175, 106, 38);
    f.Label_CFG_GLS_CurrVolt->setWordWrap(true);
    GEN_Set_Design_Font_Size(f.Label_CFG_GLS_CurrVolt, 12);
    Regular_Weight(f.Label_CFG_GLS_CurrVolt);
    f.Edit_CFG_GLS_CurrVolt = Value_Edit(group, "Edit_CFG_GLS_CurrVolt", 114, 184, 46, 20, 12);

    // Right part, below the mode button: the options, or the panel of the SOFTWARE type in their
    // place. Each option's
    // caption wraps over the lines it is given (the low-level warning runs longest); the check box
    // stands at the middle of its caption.
    constexpr int Options_Left = 166, Options_Top = 24, Options_Width = 132, Options_Height = 144, Line = 14;
    // Shares its rectangle with the SOFTWARE panel below, so just one of the two should be visible
    // at a time.
    f.Panel_CFG_GLS_Option = Make<QFrame>(group, "Panel_CFG_GLS_Option", Options_Left, Options_Top, Options_Width, Options_Height);
    QWidget *options = f.Panel_CFG_GLS_Option;
    struct Row { QCheckBox **box; QLabel **label; const char *box_name, *label_name; int lines; };
    // Each row names the members to fill and the caption's line count, which sets the row height.
    const Row rows[4] = {
        {&f.CheckBox_CFG_GLS_Invert_On, &f.Label_CFG_GLS_Invert, "CheckBox_CFG_GLS_Invert_On", "Label_CFG_GLS_Invert", 2},
        {&f.CheckBox_CFG_GLS_Low_On, &f.Label_CFG_GLS_Low, "CheckBox_CFG_GLS_Low_On", "Label_CFG_GLS_Low", 2},
        {&f.CheckBox_CFG_GLS_Sound_On, &f.Label_CFG_GLS_Sound, "CheckBox_CFG_GLS_Sound_On", "Label_CFG_GLS_Sound", 3},
        {&f.CheckBox_CFG_GLS_DIN_On, &f.Label_CFG_GLS_DIN, "CheckBox_CFG_GLS_DIN_On", "Label_CFG_GLS_DIN", 2},
    };
    int top = 1;
    for (const Row &row : rows) {
        // Two lines give 30 and three give 44, so the rows start at 1, 33, 65 and 111 and the last
        // ends at 141, inside the panel's 144. Another line of text would need a taller panel.
        const int height = row.lines * Line + 2;
        *row.box = Make<QCheckBox>(options, row.box_name, 0, top + (height - 16) / 2, 16, 16);
        *row.label = Label(options, row.label_name, 16, top, Options_Width - 16, height);
        (*row.label)->setWordWrap(true);
        GEN_Set_Design_Font_Size(*row.label, 12);
        Regular_Weight(*row.label);
        new Caption_Click(*row.label, *row.box);
        top += height + 2;
    }
    // clicked comes from the user or from click(), not from setChecked, so code can load the boxes
    // without running these handlers. The form as context ends the connection when it is
    // destroyed.
    QObject::connect(f.CheckBox_CFG_GLS_Invert_On, &QCheckBox::clicked, &f, [] { Level_Sensor_Group().CheckBox_CFG_GLS_Invert_OnClick(); });
    QObject::connect(f.CheckBox_CFG_GLS_Low_On, &QCheckBox::clicked, &f, [] { Level_Sensor_Group().CheckBox_CFG_GLS_Low_OnClick(); });
    QObject::connect(f.CheckBox_CFG_GLS_Sound_On, &QCheckBox::clicked, &f, [] { Level_Sensor_Group().CheckBox_CFG_GLS_Sound_OnClick(); });
    QObject::connect(f.CheckBox_CFG_GLS_DIN_On, &QCheckBox::clicked, &f, [] { Level_Sensor_Group().CheckBox_CFG_GLS_DIN_OnClick(); });

    f.Panel_CFG_GLS_SoftWare = Make<QFrame>(group, "Panel_CFG_GLS_SoftWare", Options_Left, Options_Top, Options_Width, Options_Height);
    QWidget *software = f.Panel_CFG_GLS_SoftWare;
    f.Label_CFG_GLS_SW_Curr = Label(software, "Label_CFG_GLS_SW_Curr", 2, 0, Options_Width - 4, 30, Qt::AlignLeft | Qt::AlignVCenter);
    f.Label_CFG_GLS_SW_Curr->setWordWrap(true);
    f.Button_CFG_GLS_SW_Clear = Button(software, "Button_CFG_GLS_SW_Clear", 2, 31, Options_Width - 4, 20);
    f.Label_CFG_GLS_SW_Stand = Label(software, "Label_CFG_GLS_SW_Stand", 2, 53, Options_Width - 4, 30, Qt::AlignLeft | Qt::AlignVCenter);
    f.Label_CFG_GLS_SW_Stand->setWordWrap(true);
    for (QLabel *label : {f.Label_CFG_GLS_SW_Curr, f.Label_CFG_GLS_SW_Stand}) {
        GEN_Set_Design_Font_Size(label, 12);
        Regular_Weight(label);
    }
    f.EditFloat_CFG_GLS_SW_Stand = Make<TSpinEditFloat>(software, "EditFloat_CFG_GLS_SW_Stand", 2, 85, Options_Width - 4, 22);
    TSpinEditFloat *stand = f.EditFloat_CFG_GLS_SW_Stand;
    stand->Precision = 2;
    stand->MinValue = 0;
    stand->MaxValue = 12000;
    stand->Increment = 2;
    stand->Set_Position(0);
    f.Button_CFG_GLS_SW_Stand = Button(software, "Button_CFG_GLS_SW_Stand", 2, 111, Options_Width - 4, 20);
    // The options are the panel seen at first; this one waits until the type calls for it.
    software->hide();
    // Connected after the limits and the starting 0, so setting them cannot reach the handler.
    QObject::connect(stand, &TSpinEditFloat::OnChange, &f, [] { Level_Sensor_Group().EditFloat_CFG_GLS_SW_StandChange(); });
    QObject::connect(f.Button_CFG_GLS_SW_Clear, &QPushButton::clicked, &f, [] { Level_Sensor_Group().Button_CFG_GLS_SW_ClearClick(); });
    QObject::connect(f.Button_CFG_GLS_SW_Stand, &QPushButton::clicked, &f, [] { Level_Sensor_Group().Button_CFG_GLS_SW_StandClick(); });

    // The mode button in the caption row (shown from firmware level 73), the buttons at the bottom.
    f.Button_CFG_GLS_SW_Mode = Button(group, "Button_CFG_GLS_SW_Mode", 200, 3, 92, 20);
    // Created after the button and so stacked above it. It is 2 pixels smaller on each side, which
    // leaves a rim where the button takes the click itself; both ways lead to the same handler.
    f.Label_CFG_GLS_SW_Mode = Label(group, "Label_CFG_GLS_SW_Mode", 202, 5, 88, 16, Qt::AlignCenter);
    new Mode_Label_Click(f.Label_CFG_GLS_SW_Mode);
    QObject::connect(f.Button_CFG_GLS_SW_Mode, &QPushButton::clicked, &f, [] { Level_Sensor_Group().Button_CFG_GLS_SW_ModeClick(); });
    f.Button_CFG_GLS_CNP = Button(group, "Button_CFG_GLS_CNP", Options_Left + 4, 169, Options_Width - 8, 22);
    // Starts disabled, and nothing in this routine enables it.
    f.Button_CFG_GLS_CNP->setEnabled(false);
    QObject::connect(f.Button_CFG_GLS_CNP, &QPushButton::clicked, &f, [] { Level_Sensor_Group().Button_CFG_GLS_CNPClick(); });
    f.Button_CFG_GLS_Set = Button(group, "Button_CFG_GLS_Set", Options_Left + 4, 194, Options_Width - 8, 22);
    QObject::connect(f.Button_CFG_GLS_Set, &QPushButton::clicked, &f, [] { Button_CFG_GLS_SetClick(); });

    // The group is taller than the other boxes of its page: the voltage caption and the options
    // take two or three lines.
    GEN_Set_Design_Rect(group, GEN_Design_Rect(group).left(), GEN_Design_Rect(group).top(), 300, 220);

    // activated reports a choice by the user, even of the entry already selected, and stays silent
    // when code changes the index.
    QObject::connect(f.ComboBox_CFG_GLS_Type, &QComboBox::activated, &f, [] { Level_Sensor_Group().ComboBox_CFG_GLS_TypeChange(); });
}
