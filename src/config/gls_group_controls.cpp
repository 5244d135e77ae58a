#include "config/gls_group_controls.h"

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/control_make.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/layout.h"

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
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A read-only value box.
QLineEdit *Value_Edit(QWidget *parent, const char *name, int left, int top, int width, int height, int font_px)
{
    auto *edit = Make<QLineEdit>(parent, name, left, top, width, height);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setTextMargins(0, 0, 0, 0);
    GEN_Set_Design_Font_Size(edit, font_px);
    return edit;
}

// The captions of the configuration pages are drawn in the regular weight, not in the bold of
// the window's own font.
void Regular_Weight(QWidget *label)
{
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
}

// Clicking the caption label of a check box toggles the check box, as a click on the box would.
class Caption_Click : public QObject
{
public:
    Caption_Click(QLabel *label, QCheckBox *box) : QObject(label), Box(box) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *label = static_cast<QWidget *>(watched);
            if (Box->isEnabled() && label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                Box->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QCheckBox *Box;
};

} // namespace

QSlider *GLS_Group_Controls::GLS_Bar(int n) const
{
    const std::array<QSlider *, 5> bars = {TrackBar_CFG_GLS_Pos1, TrackBar_CFG_GLS_Pos2, TrackBar_CFG_GLS_Pos3,
                                           TrackBar_CFG_GLS_Pos4, TrackBar_CFG_GLS_Pos5};
    return n >= 1 && n <= 5 ? bars[size_t(n - 1)] : nullptr;
}

QLineEdit *GLS_Group_Controls::GLS_Bar_Edit(int n) const
{
    const std::array<QLineEdit *, 5> edits = {Edit_CFG_GLS_Pos1, Edit_CFG_GLS_Pos2, Edit_CFG_GLS_Pos3,
                                              Edit_CFG_GLS_Pos4, Edit_CFG_GLS_Pos5};
    return n >= 1 && n <= 5 ? edits[size_t(n - 1)] : nullptr;
}

std::array<QLabel *, 7> GLS_Group_Controls::GLS_Lamps() const
{
    return {Image_CFG_GLS_Led_Red,    Image_CFG_GLS_Led_Green1, Image_CFG_GLS_Led_Green2, Image_CFG_GLS_Led_Green3,
            Image_CFG_GLS_Led_Green4, Image_CFG_GLS_Led_Green5, Image_CFG_GLS_Led_Yellow};
}

GLS_Group_Controls::GLS_Group_Controls(QGroupBox *group) : QObject(group)
{
    // Design geometry inside the 300 x 220 box: the type box, the scale, marker, lamps, bars and
    // voltages on the left, the options (or the SOFTWARE panel) and the buttons on the right.
    ComboBox_CFG_GLS_Type = Make<QComboBox>(group, "ComboBox_CFG_GLS_Type", 6, 20, 158, 22);
    ComboBox_CFG_GLS_Type->setEditable(false);

    Label_CFG_GLS_Level_Min = Label(group, "Label_CFG_GLS_Level_Min", 2, 56, 18, 14, Qt::AlignRight | Qt::AlignVCenter);
    Label_CFG_GLS_Level_Half = Label(group, "Label_CFG_GLS_Level_Half", 2, 97, 18, 14, Qt::AlignRight | Qt::AlignVCenter);
    Label_CFG_GLS_Level_Max = Label(group, "Label_CFG_GLS_Level_Max", 2, 138, 18, 14, Qt::AlignRight | Qt::AlignVCenter);
    Label_CFG_GLS_Level_Min->setText(QStringLiteral("0.0"));
    Label_CFG_GLS_Level_Half->setText(QStringLiteral("2.5"));
    Label_CFG_GLS_Level_Max->setText(QStringLiteral("5.0"));
    for (QLabel *scale : {Label_CFG_GLS_Level_Min, Label_CFG_GLS_Level_Half, Label_CFG_GLS_Level_Max})
        GEN_Set_Design_Font_Size(scale, 10);
    Image_CFG_GLS_CurrVolt = Image(group, "Image_CFG_GLS_CurrVolt", 21, 63, 10, 82);

    Image_CFG_GLS_Led_Red = Image(group, "Image_CFG_GLS_Led_Red", 4, 44, 12, 12);
    Image_CFG_GLS_Led_Yellow = Image(group, "Image_CFG_GLS_Led_Yellow", 20, 44, 12, 12);
    QLabel **greens[5] = {&Image_CFG_GLS_Led_Green1, &Image_CFG_GLS_Led_Green2, &Image_CFG_GLS_Led_Green3,
                          &Image_CFG_GLS_Led_Green4, &Image_CFG_GLS_Led_Green5};
    QSlider **bars[5] = {&TrackBar_CFG_GLS_Pos1, &TrackBar_CFG_GLS_Pos2, &TrackBar_CFG_GLS_Pos3,
                         &TrackBar_CFG_GLS_Pos4, &TrackBar_CFG_GLS_Pos5};
    QLineEdit **edits[5] = {&Edit_CFG_GLS_Pos1, &Edit_CFG_GLS_Pos2, &Edit_CFG_GLS_Pos3, &Edit_CFG_GLS_Pos4,
                            &Edit_CFG_GLS_Pos5};
    for (int k = 0; k < 5; ++k) {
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
    }

    // The sensor voltage: its caption over two lines on the left of the frame, the value on the right.
    Label_CFG_GLS_CurrFon = Label(group, "Label_CFG_GLS_CurrFon", 2, 172, 162, 44);
    Label_CFG_GLS_CurrFon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label_CFG_GLS_CurrVolt = Label(group, "Label_CFG_GLS_CurrVolt", 6, 175, 106, 38);
    Label_CFG_GLS_CurrVolt->setWordWrap(true);
    GEN_Set_Design_Font_Size(Label_CFG_GLS_CurrVolt, 12);
    Regular_Weight(Label_CFG_GLS_CurrVolt);
    Edit_CFG_GLS_CurrVolt = Value_Edit(group, "Edit_CFG_GLS_CurrVolt", 114, 184, 46, 20, 12);

    // Right part, below the mode button: the options, or the panel of the SOFTWARE type in their
    // place. Each option's
    // caption wraps over the lines it is given (the low-level warning runs longest); the check box
    // stands at the middle of its caption.
    constexpr int Options_Left = 166, Options_Top = 24, Options_Width = 132, Options_Height = 144, Line = 14;
    Panel_CFG_GLS_Option = Make<QFrame>(group, "Panel_CFG_GLS_Option", Options_Left, Options_Top, Options_Width, Options_Height);
    QWidget *options = Panel_CFG_GLS_Option;
    struct Row { QCheckBox **box; QLabel **label; const char *box_name, *label_name; int lines; };
    const Row rows[4] = {
        {&CheckBox_CFG_GLS_Invert_On, &Label_CFG_GLS_Invert, "CheckBox_CFG_GLS_Invert_On", "Label_CFG_GLS_Invert", 2},
        {&CheckBox_CFG_GLS_Low_On, &Label_CFG_GLS_Low, "CheckBox_CFG_GLS_Low_On", "Label_CFG_GLS_Low", 2},
        {&CheckBox_CFG_GLS_Sound_On, &Label_CFG_GLS_Sound, "CheckBox_CFG_GLS_Sound_On", "Label_CFG_GLS_Sound", 3},
        {&CheckBox_CFG_GLS_DIN_On, &Label_CFG_GLS_DIN, "CheckBox_CFG_GLS_DIN_On", "Label_CFG_GLS_DIN", 2},
    };
    int top = 1;
    for (const Row &row : rows) {
        const int height = row.lines * Line + 2;
        *row.box = Make<QCheckBox>(options, row.box_name, 0, top + (height - 16) / 2, 16, 16);
        *row.label = Label(options, row.label_name, 16, top, Options_Width - 16, height);
        (*row.label)->setWordWrap(true);
        GEN_Set_Design_Font_Size(*row.label, 12);
        Regular_Weight(*row.label);
        new Caption_Click(*row.label, *row.box);
        top += height + 2;
    }

    Panel_CFG_GLS_SoftWare = Make<QFrame>(group, "Panel_CFG_GLS_SoftWare", Options_Left, Options_Top, Options_Width, Options_Height);
    QWidget *software = Panel_CFG_GLS_SoftWare;
    Label_CFG_GLS_SW_Curr = Label(software, "Label_CFG_GLS_SW_Curr", 2, 0, Options_Width - 4, 30, Qt::AlignLeft | Qt::AlignVCenter);
    Label_CFG_GLS_SW_Curr->setWordWrap(true);
    Button_CFG_GLS_SW_Clear = Button(software, "Button_CFG_GLS_SW_Clear", 2, 31, Options_Width - 4, 20);
    Label_CFG_GLS_SW_Stand = Label(software, "Label_CFG_GLS_SW_Stand", 2, 53, Options_Width - 4, 30, Qt::AlignLeft | Qt::AlignVCenter);
    Label_CFG_GLS_SW_Stand->setWordWrap(true);
    for (QLabel *label : {Label_CFG_GLS_SW_Curr, Label_CFG_GLS_SW_Stand}) {
        GEN_Set_Design_Font_Size(label, 12);
        Regular_Weight(label);
    }
    EditFloat_CFG_GLS_SW_Stand = Make<TSpinEditFloat>(software, "EditFloat_CFG_GLS_SW_Stand", 2, 85, Options_Width - 4, 22);
    TSpinEditFloat *stand = EditFloat_CFG_GLS_SW_Stand;
    stand->Precision = 2;
    stand->MinValue = 0;
    stand->MaxValue = 12000;
    stand->Increment = 2;
    stand->Set_Position(0);
    Button_CFG_GLS_SW_Stand = Button(software, "Button_CFG_GLS_SW_Stand", 2, 111, Options_Width - 4, 20);
    software->hide();

    // The mode button in the caption row (shown from firmware level 73), the buttons at the bottom.
    Button_CFG_GLS_SW_Mode = Button(group, "Button_CFG_GLS_SW_Mode", 200, 3, 92, 20);
    Label_CFG_GLS_SW_Mode = Label(group, "Label_CFG_GLS_SW_Mode", 202, 5, 88, 16, Qt::AlignCenter);
    Button_CFG_GLS_CNP = Button(group, "Button_CFG_GLS_CNP", Options_Left + 4, 169, Options_Width - 8, 22);
    Button_CFG_GLS_CNP->setEnabled(false);
    Button_CFG_GLS_Set = Button(group, "Button_CFG_GLS_Set", Options_Left + 4, 194, Options_Width - 8, 22);

    // The group is taller than the other boxes of its page: the voltage caption and the options
    // take two or three lines.
    GEN_Set_Design_Rect(group, GEN_Design_Rect(group).left(), GEN_Design_Rect(group).top(), 300, 220);
}

GLS_Group_Controls *GLS_Group_Page()
{
    // The group comes with the pages' controls; while those wait, the group is left alone and
    // filled when they are built.
    CFG_Page_Controls *pages = CFG_Pages_Built();
    return pages ? Page_Object<GLS_Group_Controls>(pages->GroupBox_CFG_Gas_Level_Sensor) : nullptr;
}
