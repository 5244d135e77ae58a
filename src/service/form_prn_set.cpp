// The layout window: the items on the page, the selected box's place, size and alignments, the
// page's size, margin and colours, the service-time table and the layout files.

#include "service/form_prn.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The range is set before any handler is connected, so a value moved up to `low` here reaches
// nobody.
QSlider *Slider(QWidget *parent, int low, int high)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setRange(low, high);
    return s;
}

// Looks for the selected group among the text boxes first, then among the pictures. Both find
// functions give a position counted from 1 and 0 for none, hence the `- 1`. The pointer leads into
// PRN_Report.Page itself, so a write through it changes the page; it is null when the selected
// group has no slot there.
PRN_Group_Slot *Selected_Slot()
{
    PRN_Page &page = PRN_Report.Page;
    const int g = page.Selected_Group;
    if (const int b = PRN_Group_Box_Find(page, g))
        return &page.Group_Boxes[b - 1];
    if (const int p = PRN_Image_Find(page, g))
        return &page.Pictures[p - 1];
    return nullptr;
}

bool In(int g, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), g) != set.end(); }

} // namespace

// Builds the controls, then connects the handlers, then sets the texts. Ranges and check states
// given during the build therefore trigger no handler. The page's values are not read here;
// showEvent fills them in each time the window opens.
TForm_PRN_Set::TForm_PRN_Set(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PRN_Set"), QStringLiteral("Button_PRN_Set_Page"), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    Label_PRN_Config = new QLabel(this);
    Label_PRN_Config->setObjectName(QStringLiteral("Label_PRN_Config"));
    left->addWidget(Label_PRN_Config);
    CheckListBox_PRN = new QListWidget(this);
    CheckListBox_PRN->setObjectName(QStringLiteral("CheckListBox_PRN"));
    CheckListBox_PRN->setMinimumWidth(260);
    // Items are numbered from 1 and lines from 0. The handlers read the number from Qt::UserRole,
    // while Texts and List_Refresh count on row + 1 being the item, so the lines must stay in this
    // order and unsorted.
    for (int item = 1; item <= PRN_Items; ++item) {
        auto *line = new QListWidgetItem(CheckListBox_PRN);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
        line->setData(Qt::UserRole, item);
    }
    left->addWidget(CheckListBox_PRN, 1);
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *name_row = new QHBoxLayout;
    Label_PRN_Box_Name = new QLabel(this);
    Data_PRN_Box_Name = new QLabel(this);
    Data_PRN_Box_Name->setAutoFillBackground(true);
    Data_PRN_Box_Name->setMinimumWidth(200);
    name_row->addWidget(Label_PRN_Box_Name);
    name_row->addWidget(Data_PRN_Box_Name, 1);
    right->addLayout(name_row);

    GroupBox_PRN_Box_Size = new QGroupBox(this);
    auto *size = new QGridLayout(GroupBox_PRN_Box_Size);
    TrackBar_PRN_Box_Width_Data = Slider(GroupBox_PRN_Box_Size, 0, 100);
    // 790 and 1120 are only starting limits for the width and height sliders: Selection_Fill
    // replaces both maxima with the page's own size whenever a box is selected. The minima of 70
    // and 36 stay.
    TrackBar_PRN_Box_Width = Slider(GroupBox_PRN_Box_Size, 70, 790);
    TrackBar_PRN_Box_Height = Slider(GroupBox_PRN_Box_Size, 36, 1120);
    Label_PRN_Box_Width_Data = new QLabel(GroupBox_PRN_Box_Size);
    Label_PRN_Box_Width = new QLabel(GroupBox_PRN_Box_Size);
    Label_PRN_Box_Height = new QLabel(GroupBox_PRN_Box_Size);
    Edit_PRN_Box_Top = new QSpinBox(GroupBox_PRN_Box_Size);
    Edit_PRN_Box_Left = new QSpinBox(GroupBox_PRN_Box_Size);
    Edit_PRN_Box_Top->setRange(0, 1120);
    Edit_PRN_Box_Left->setRange(0, 790);
    size->setColumnMinimumWidth(0, 150);
    size->addWidget(Label_PRN_Box_Width_Data, 0, 0);
    size->addWidget(TrackBar_PRN_Box_Width_Data, 0, 1, 1, 3);
    size->addWidget(Label_PRN_Box_Width, 1, 0);
    size->addWidget(TrackBar_PRN_Box_Width, 1, 1, 1, 3);
    size->addWidget(Label_PRN_Box_Height, 2, 0);
    size->addWidget(TrackBar_PRN_Box_Height, 2, 1, 1, 3);
    size->addWidget(new QLabel(LNG_Text_Or_Key("Top"), GroupBox_PRN_Box_Size), 3, 0);
    size->addWidget(Edit_PRN_Box_Top, 3, 1);
    size->addWidget(new QLabel(LNG_Text_Or_Key("Label_IND_Left"), GroupBox_PRN_Box_Size), 3, 2);
    size->addWidget(Edit_PRN_Box_Left, 3, 3);
    right->addWidget(GroupBox_PRN_Box_Size);

    GroupBox_PRN_Box_Align = new QGroupBox(this);
    auto *align = new QHBoxLayout(GroupBox_PRN_Box_Align);
    RadioGroup_PRN_Box_Align_Name = new QGroupBox(GroupBox_PRN_Box_Align);
    RadioGroup_PRN_Box_Align_Data = new QGroupBox(GroupBox_PRN_Box_Align);
    // The loop goes over pointers to the member arrays, so the buttons land in Align_Name and
    // Align_Data. Radio buttons exclude each other within one parent, and a group box for each set
    // lets the caption and the data keep separate choices.
    for (auto [group, buttons] : {std::pair{RadioGroup_PRN_Box_Align_Name, &Align_Name},
                                  std::pair{RadioGroup_PRN_Box_Align_Data, &Align_Data}}) {
        auto *l = new QVBoxLayout(group);
        for (int i = 0; i < 3; ++i) {
            (*buttons)[i] = new QRadioButton(group);
            l->addWidget((*buttons)[i]);
        }
        align->addWidget(group);
    }
    right->addWidget(GroupBox_PRN_Box_Align);

    GroupBox_PRN_Box_General = new QGroupBox(this);
    auto *general = new QGridLayout(GroupBox_PRN_Box_General);
    TrackBar_PRN_Width = Slider(GroupBox_PRN_Box_General, PRN_Page_Width_Min, PRN_Page_Width_Max);
    TrackBar_PRN_Height = Slider(GroupBox_PRN_Box_General, PRN_Page_Height_Min, PRN_Page_Height_Max);
    TrackBar_PRN_Box_Field = Slider(GroupBox_PRN_Box_General, 0, PRN_Margin_Max);
    Label_PRN_Width = new QLabel(GroupBox_PRN_Box_General);
    Label_PRN_Height = new QLabel(GroupBox_PRN_Box_General);
    Label_PRN_Field = new QLabel(GroupBox_PRN_Box_General);
    ComboBox_PRN_Color = new QComboBox(GroupBox_PRN_Box_General);
    Button_PRN_Box_Collor = new QPushButton(GroupBox_PRN_Box_General);
    Image_PRN_Color = new QLabel(GroupBox_PRN_Box_General);
    Image_PRN_Color->setFixedSize(40, 20);
    Image_PRN_Color->setAutoFillBackground(true);
    Image_PRN_Color->setFrameStyle(QFrame::Box | QFrame::Plain);
    general->setColumnMinimumWidth(0, 150);
    general->addWidget(Label_PRN_Width, 0, 0);
    general->addWidget(TrackBar_PRN_Width, 0, 1, 1, 2);
    general->addWidget(Label_PRN_Height, 1, 0);
    general->addWidget(TrackBar_PRN_Height, 1, 1, 1, 2);
    general->addWidget(Label_PRN_Field, 2, 0);
    general->addWidget(TrackBar_PRN_Box_Field, 2, 1, 1, 2);
    general->addWidget(ComboBox_PRN_Color, 3, 0);
    general->addWidget(Button_PRN_Box_Collor, 3, 1);
    general->addWidget(Image_PRN_Color, 3, 2);
    right->addWidget(GroupBox_PRN_Box_General);

    GroupBox_PRN_Box_ST = new QGroupBox(this);
    auto *st = new QGridLayout(GroupBox_PRN_Box_ST);
    Edit_PRN_ST_Num = new QSpinBox(GroupBox_PRN_Box_ST);
    Edit_PRN_ST_Num->setRange(1, PRN_ST_Rows_Max);
    Edit_PRN_ST_Day = new QSpinBox(GroupBox_PRN_Box_ST);
    Edit_PRN_ST_Day->setRange(1, PRN_ST_Days_Max);
    CheckBox_PRN_ST_Day = new QCheckBox(GroupBox_PRN_Box_ST);
    st->addWidget(new QLabel(LNG_Text_Or_Key("Label_PRN_ST_Num"), GroupBox_PRN_Box_ST), 0, 0);
    st->addWidget(Edit_PRN_ST_Num, 0, 1);
    st->addWidget(new QLabel(LNG_Text_Or_Key("Label_PRN_ST_Day"), GroupBox_PRN_Box_ST), 1, 0);
    st->addWidget(Edit_PRN_ST_Day, 1, 1);
    st->addWidget(CheckBox_PRN_ST_Day, 1, 2);
    right->addWidget(GroupBox_PRN_Box_ST);

    auto *logo = new QHBoxLayout;
    Label_PRN_Box_Service_Logo = new QLabel(this);
    Button_PRN_Box_Service_Logo = new QPushButton(this);
    logo->addWidget(Label_PRN_Box_Service_Logo, 1);
    logo->addWidget(Button_PRN_Box_Service_Logo);
    right->addLayout(logo);

    auto *buttons = new QHBoxLayout;
    // Pointers to the members are walked so that each new button is stored in its field; their
    // order here is also the order in the row.
    for (QPushButton **b : {&Button_PRN_Box_Clean, &Button_PRN_Box_Clear, &Button_PRN_Box_Load, &Button_PRN_Box_Save,
                            &Button_PRN_Box_Default}) {
        *b = new QPushButton(this);
        buttons->addWidget(*b);
    }
    right->addLayout(buttons);
    right->addStretch(1);
    top->addLayout(right, 1);

    Timer_PRN_Show = new QTimer(this);
    Timer_PRN_Show->setSingleShot(true);
    Timer_PRN_Show->setInterval(500);
    // Runs once a run of changes has been quiet for 500 ms. The selection fields are filled after
    // the refresh, so they show the values the page holds by then.
    QObject::connect(Timer_PRN_Show, &QTimer::timeout, this, [this] {
        ++Refreshes;
        PRN_Page_Refresh();
        Selection_Fill();
    });

    // ---- Handlers -----------------------------------------------------------------------------
    QObject::connect(CheckListBox_PRN, &QListWidget::itemChanged, this, [this](QListWidgetItem *line) {
        // itemChanged comes for every change of a line, its text and a check state set by code
        // included. Filling marks the changes made by Texts and List_Refresh, so that only the
        // user's tick adds or removes an item.
        if (!Filling)
            Item_Checked(line->data(Qt::UserRole).toInt(), line->checkState() == Qt::Checked);
    });
    QObject::connect(CheckListBox_PRN, &QListWidget::itemPressed, this, [this](QListWidgetItem *line) {
        const int g = PRN_Item_Group(line->data(Qt::UserRole).toInt());
        // Only a group that has a box or a picture on the page can be selected. Pressing a line
        // whose group is absent leaves the earlier selection as it was.
        if (PRN_Group_Box_Find(PRN_Report.Page, g) || PRN_Image_Find(PRN_Report.Page, g)) {
            PRN_Report.Page.Selected_Group = g;
            if (Form_PRN) {
                Form_PRN->Panel_PRN_View->Rebuild();
                Form_PRN->ScrollBox_PRN->verticalScrollBar()->setValue(PRN_Report.Page.Groups[g].Top);
            }
            Selection_Fill();
        }
    });
    // Turns a small `apply` function into a handler for the selected box. The handler does nothing
    // while the fields are being filled or when no box is selected; otherwise it passes on the
    // slot with its group's record, redraws the page at once and leaves the full refresh to the
    // timer. `apply` is captured by value because the handler outlives this constructor.
    const auto box_change = [this](auto apply) {
        return [this, apply](int value) {
            if (Filling)
                return;
            PRN_Group_Slot *slot = Selected_Slot();
            if (!slot)
                return;
            apply(*slot, PRN_Report.Page.Groups[slot->Group], value);
            if (Form_PRN)
                Form_PRN->Panel_PRN_View->Rebuild();
            Changed();
        };
    };
    // The percentage label is written here so that it follows the slider while it moves. During a
    // fill this handler returns early, which is why Selection_Fill writes the same label itself.
    QObject::connect(TrackBar_PRN_Box_Width_Data, &QSlider::valueChanged, this,
                     box_change([this](PRN_Group_Slot &, PRN_Group_Record &r, int v) {
                         r.Width_Data = v;
                         Label_PRN_Box_Width_Data->setText(LNG_Text_Or_Key("Label_PRN_Box_Width_Data") + QStringLiteral(" %1%").arg(v));
                     }));
    QObject::connect(TrackBar_PRN_Box_Width, &QSlider::valueChanged, this,
                     box_change([](PRN_Group_Slot &s, PRN_Group_Record &r, int v) {
                         // The size is kept twice, in the group's record and in the slot's Place,
                         // and both must change together: Selection_Fill shows the width from
                         // Place, while other code here reads the record.
                         r.Width = s.Place.Width = v;
                         // Groups 1 and 15 are pictures. Their height is not free but worked out
                         // from the new width and the ratio kept in Width_Data, so resizing keeps
                         // the proportions.
                         if (s.Group == 1 || s.Group == 15)
                             r.Height = s.Place.Height = PRN_Image_Height(v, r.Width_Data, s.Group);
                     }));
    QObject::connect(TrackBar_PRN_Box_Height, &QSlider::valueChanged, this,
                     box_change([](PRN_Group_Slot &s, PRN_Group_Record &r, int v) {
                         // Only these groups have a height of their own to set. Selection_Fill
                         // enables the height slider for the same list, so a change to one list
                         // needs the same change in the other.
                         if (In(s.Group, {7, 8, 9, 13, 14}))
                             r.Height = s.Place.Height = v;
                     }));
    QObject::connect(Edit_PRN_Box_Top, &QSpinBox::valueChanged, this,
                     box_change([](PRN_Group_Slot &s, PRN_Group_Record &r, int v) { r.Top = s.Place.Top = v; }));
    QObject::connect(Edit_PRN_Box_Left, &QSpinBox::valueChanged, this,
                     box_change([](PRN_Group_Slot &s, PRN_Group_Record &r, int v) { r.Left = s.Place.Left = v; }));
    for (int i = 0; i < 3; ++i) {
        // Button 0 is left, 1 is centre and 2 is right. Texts labels the buttons in this order and
        // Selection_Fill maps the alignments back to the same indexes, so the three places must
        // agree.
        static const PRN_Align order[3] = {PRN_Align::Left, PRN_Align::Center, PRN_Align::Right};
        const PRN_Align a = order[i];
        QObject::connect(Align_Name[i], &QRadioButton::toggled, this,
                         [box_change, a](bool on) {
                             // A switch of radio buttons sends `toggled` twice, once for the
                             // button going off and once for the one going on. Only the second
                             // carries the new choice. The 0 passed to the handler is a filler, as
                             // the alignment comes from the captured `a`.
                             if (on)
                                 box_change([a](PRN_Group_Slot &, PRN_Group_Record &r, int) { r.Align_Caption = a; })(0);
                         });
        QObject::connect(Align_Data[i], &QRadioButton::toggled, this,
                         [box_change, a](bool on) {
                             if (on)
                                 box_change([a](PRN_Group_Slot &, PRN_Group_Record &r, int) { r.Align_Data = a; })(0);
                         });
    }
    // The page size goes into the page and its label at once, but the page panel is not rebuilt
    // here as it is for a box; that is left to the delayed refresh.
    QObject::connect(TrackBar_PRN_Width, &QSlider::valueChanged, this, [this](int v) {
        if (Filling)
            return;
        PRN_Report.Page.Width = v;
        Label_PRN_Width->setText(LNG_Text_Or_Key("Label_EDT_Width") + QStringLiteral(" %1").arg(v));
        Changed();
    });
    QObject::connect(TrackBar_PRN_Height, &QSlider::valueChanged, this, [this](int v) {
        if (Filling)
            return;
        PRN_Report.Page.Height = v;
        Label_PRN_Height->setText(LNG_Text_Or_Key("Label_EDT_Height") + QStringLiteral(" %1").arg(v));
        Changed();
    });
    QObject::connect(TrackBar_PRN_Box_Field, &QSlider::valueChanged, this, [this](int v) {
        if (!Filling)
            Margin_Set(v);
    });
    // `activated` is sent only for a choice by the user, not when Texts clears and refills the
    // list, so no Filling check is needed.
    QObject::connect(ComboBox_PRN_Color, &QComboBox::activated, this, [this](int index) {
        Button_PRN_Box_Collor->setEnabled(index >= 0);
        QPalette p = Image_PRN_Color->palette();
        p.setColor(QPalette::Window, TColor_To_QColor(PRN_Report.Page.Colors[std::clamp(index, 0, 5)]));
        Image_PRN_Color->setPalette(p);
    });
    QObject::connect(Button_PRN_Box_Collor, &QPushButton::clicked, this, [this] {
        const int index = ComboBox_PRN_Color->currentIndex();
        // The index is -1 until a colour has been chosen, and it must not be used on Colors then.
        if (index < 0)
            return;
        const QColor c = QColorDialog::getColor(TColor_To_QColor(PRN_Report.Page.Colors[index]), this);
        // A cancelled dialog gives an invalid colour and changes nothing. TColor keeps red in the
        // lowest byte, then green, then blue: red 255, green 128, blue 0 becomes 255 + 128 * 256 =
        // 33023.
        if (c.isValid())
            Color_Set(index, TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16));
    });
    QObject::connect(Edit_PRN_ST_Num, &QSpinBox::valueChanged, this, [this](int v) {
        if (Filling)
            return;
        // The row count must be in the page before PRN_ST_Rows_Create runs on it, and the panel is
        // rebuilt only after that, so that its controls match the new rows.
        PRN_Report.Page.ST_Rows = v;
        PRN_ST_Rows_Create(PRN_Report.Page);
        if (Form_PRN)
            Form_PRN->Panel_PRN_View->Rebuild();
        Changed();
    });
    QObject::connect(Edit_PRN_ST_Day, &QSpinBox::valueChanged, this, [this](int v) {
        if (Filling)
            return;
        // The day count is stored first because PRN_Second_Date_Run takes no argument. The delayed
        // refresh is not started from here.
        PRN_Report.Page.ST_Days = v;
        PRN_Second_Date_Run();
    });
    QObject::connect(CheckBox_PRN_ST_Day, &QCheckBox::toggled, this, [](bool on) { PRN_Report.Day_Always = on; });
    QObject::connect(Button_PRN_Box_Service_Logo, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, LNG_Text_Or_Key("Service_Logo"),
                                                          QFileInfo(Settings.GEN_Service_Logo).absolutePath(),
                                                          QStringLiteral("Logo files (*.jpg)"));
        if (!path.isEmpty())
            Service_Logo_Set(path);
    });
    QObject::connect(Button_PRN_Box_Save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, LNG_Text_Or_Key("Save"), Print_Dir,
                                                          QStringLiteral("print configuration files (*.prn)"));
        if (!path.isEmpty())
            Layout_Save_As(path);
    });
    QObject::connect(Button_PRN_Box_Load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, LNG_Text_Or_Key("Load"), Print_Dir,
                                                          QStringLiteral("print configuration files (*.prn)"));
        if (!path.isEmpty())
            Layout_Load_From(path);
    });
    QObject::connect(Button_PRN_Box_Clear, &QPushButton::clicked, this, [this] {
        // A save dialog is used because the emptied page needs a name to go on under, and that
        // name may belong to no file yet.
        const QString path = QFileDialog::getSaveFileName(this, LNG_Text_Or_Key("Button_CFG_User_New"), Print_Dir,
                                                          QStringLiteral("print configuration files (*.prn)"));
        if (!path.isEmpty())
            Layout_Clear_As(path);
    });
    QObject::connect(Button_PRN_Box_Default, &QPushButton::clicked, this, [this] {
        PRN_Layout_Default();
        Page_Fields_Fill();
        List_Refresh();
    });
    // Drops the selection, not the contents of the page. Stopping the timer also cancels a refresh
    // still waiting; the changes that started it are already in the page.
    QObject::connect(Button_PRN_Box_Clean, &QPushButton::clicked, this, [this] {
        PRN_Report.Page.Selected_Group = 0;
        Timer_PRN_Show->stop();
        CheckListBox_PRN->setCurrentRow(-1);
        if (Form_PRN)
            Form_PRN->Panel_PRN_View->Rebuild();
        Selection_Fill();
    });
    Texts();
}

// Runs from the constructor and again on each show, so it has to be repeatable: the colour list is
// emptied before it is filled, and the item lines are only given new texts.
void TForm_PRN_Set::Texts()
{
    Apply_Caption();
    Label_PRN_Box_Name->setText(LNG_Text_Or_Key("Label_PRN_Box_Name"));
    GroupBox_PRN_Box_Size->setTitle(LNG_Text_Or_Key("Dimensions"));
    GroupBox_PRN_Box_Align->setTitle(LNG_Text_Or_Key("Alignment"));
    RadioGroup_PRN_Box_Align_Name->setTitle(LNG_Text_Or_Key("Name"));
    RadioGroup_PRN_Box_Align_Data->setTitle(LNG_Text_Or_Key("Data"));
    for (auto *buttons : {&Align_Name, &Align_Data}) {
        (*buttons)[0]->setText(LNG_Text_Or_Key("Label_IND_Left"));
        (*buttons)[1]->setText(LNG_Text_Or_Key("Center"));
        (*buttons)[2]->setText(LNG_Text_Or_Key("Label_IND_Right"));
    }
    GroupBox_PRN_Box_General->setTitle(LNG_Text_Or_Key("Page"));
    Button_PRN_Box_Collor->setText(LNG_Text_Or_Key("Error_Setting"));
    GroupBox_PRN_Box_ST->setTitle(LNG_Text_Or_Key("Service_Time"));
    Button_PRN_Box_Save->setText(LNG_Text_Or_Key("Save"));
    Button_PRN_Box_Load->setText(LNG_Text_Or_Key("Load"));
    Button_PRN_Box_Default->setText(LNG_Text_Or_Key("Default"));
    Button_PRN_Box_Clear->setText(LNG_Text_Or_Key("Button_CFG_User_New"));
    Button_PRN_Box_Clean->setText(LNG_Text_Or_Key("Cleaning"));
    Button_PRN_Box_Service_Logo->setText(LNG_Text_Or_Key("Load"));
    Label_PRN_Box_Service_Logo->setText(LNG_Text_Or_Key("Service_Logo"));
    ComboBox_PRN_Color->clear();
    for (int i = 0; i < 6; ++i)
        ComboBox_PRN_Color->addItem(LNG_Text_Or_Key(PRN_Color_Key(i)));
    // The first entry added to an empty list becomes the current one by itself. Setting -1 takes
    // that back, and the colour button stays disabled until the user picks a colour.
    ComboBox_PRN_Color->setCurrentIndex(-1);
    Button_PRN_Box_Collor->setEnabled(false);
    // Setting a line's text sends itemChanged too. Without Filling each new caption would reach
    // Item_Checked as if the user had ticked or cleared the line.
    Filling = true;
    for (int row = 0; row < CheckListBox_PRN->count(); ++row)
        CheckListBox_PRN->item(row)->setText(PRN_Item_Caption(row + 1));
    Filling = false;
}

// Texts must come before Page_Fields_Fill, which takes the name of the default layout from the
// text of Button_PRN_Box_Default. The fields, the ticks and the selection are then all read anew,
// since the page may have changed while the window was hidden.
void TForm_PRN_Set::showEvent(QShowEvent *event)
{
    PRN_Report.Design = true;
    Texts();
    if (Form_PRN)
        move(Centred_Place(this, Form_PRN->frameGeometry(), Screen_Work_Area(Form_PRN)));
    Page_Fields_Fill();
    List_Refresh();
    Selection_Fill();
    TForm_Base::showEvent(event);
}

// Ends the design state that showEvent began. The selection is cleared before the panel is
// rebuilt, so the boxes are made from a page with nothing selected, and the timer is stopped so
// that no refresh follows after the window is gone.
void TForm_PRN_Set::hideEvent(QHideEvent *event)
{
    PRN_Report.Design = false;
    PRN_Report.Drag = false;
    PRN_Report.Page.Selected_Group = 0;
    Timer_PRN_Show->stop();
    if (Form_PRN) {
        // Releases the button in the print window when this window was closed in some other way,
        // so that the button does not stay pressed with no layout window open.
        if (Form_PRN->Button_PRN_Set_Page->isChecked())
            Form_PRN->Button_PRN_Set_Page->setChecked(false);
        Form_PRN->Panel_PRN_View->Rebuild();
    }
    TForm_Base::hideEvent(event);
}

void TForm_PRN_Set::keyPressEvent(QKeyEvent *event)
{
    // The decimal key of the number pad counts as Delete, while the ordinary full stop does not. A
    // focused control gets the key first, so Delete inside a number field edits that field and
    // does not come here.
    const bool del = event->key() == Qt::Key_Delete ||
                     (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier));
    if (del && PRN_Report.Page.Selected_Group) {
        // The group to remove is not passed on: the call gets only the page, and the selection
        // checked above is part of it. With nothing selected the key goes to the base class.
        PRN_Group_Remove(PRN_Report.Page);
        PRN_Page_Refresh();
        List_Refresh();
        return;
    }
    TForm_Base::keyPressEvent(event);
}

// Copies the page's values into the controls with Filling set, so that the handlers don't write
// them back or start the timer. As those handlers also update the labels, the labels have to be
// set here separately.
void TForm_PRN_Set::Page_Fields_Fill()
{
    const PRN_Page &page = PRN_Report.Page;
    Filling = true;
    TrackBar_PRN_Width->setValue(page.Width);
    TrackBar_PRN_Height->setValue(page.Height);
    TrackBar_PRN_Box_Field->setValue(page.Margin);
    Label_PRN_Width->setText(LNG_Text_Or_Key("Label_EDT_Width") + QStringLiteral(" %1").arg(page.Width));
    Label_PRN_Height->setText(LNG_Text_Or_Key("Label_EDT_Height") + QStringLiteral(" %1").arg(page.Height));
    Label_PRN_Field->setText(LNG_Text_Or_Key("PRN_Color_FieldBox") + QStringLiteral(" %1").arg(page.Margin));
    // Only the number shown is capped; a larger count in the page is left as it is, because
    // Filling stops the handler from storing the shown one.
    Edit_PRN_ST_Num->setValue(std::min(page.ST_Rows, PRN_ST_Rows_Max));
    Edit_PRN_ST_Day->setValue(std::min(page.ST_Days, PRN_ST_Days_Max));
    const QString name = PRN_Layout_Name();
    // The layout's name is shown only if its file exists. Otherwise the text of the default button
    // stands in for it, with the same ending.
    Label_PRN_Config->setText(
        (QFileInfo(PRN_Layout_File(name)).isFile() ? name : Button_PRN_Box_Default->text()) + QLatin1String(".prn"));
    Filling = false;
}

// The page decides what is ticked, not the list. Filling keeps the ticks set here from coming back
// as requests to add or remove items.
void TForm_PRN_Set::List_Refresh()
{
    Filling = true;
    for (int row = 0; row < CheckListBox_PRN->count(); ++row)
        CheckListBox_PRN->item(row)->setCheckState(PRN_Item_Present(PRN_Report.Page, row + 1) ? Qt::Checked
                                                                                               : Qt::Unchecked);
    Filling = false;
}

// Fills the box fields from the selected group and enables those that make sense for it. With
// nothing selected the name is emptied and the box controls are disabled, but they keep their last
// values.
void TForm_PRN_Set::Selection_Fill()
{
    const PRN_Page &page = PRN_Report.Page;
    const int g = page.Selected_Group;
    const PRN_Group_Slot *slot = Selected_Slot();
    Filling = true;
    const bool any = slot != nullptr;
    const bool picture = g == 1 || g == 15;
    QPalette p = Data_PRN_Box_Name->palette();
    p.setColor(QPalette::Window, TColor_To_QColor(page.Colors[any ? PRN_Color_Select : PRN_Color_Page]));
    Data_PRN_Box_Name->setPalette(p);
    // Groups 1 and 15 are named by item captions, 1 and 34, the first with the device's APP_Name
    // in front; other groups have a caption of their own.
    Data_PRN_Box_Name->setText(!any ? QString()
                               : g == 1 ? LNG_Bytes_To_Display(Config_Object.APP_Name) + QLatin1Char(' ') + PRN_Item_Caption(1)
                               : g == 15 ? PRN_Item_Caption(34)
                                         : PRN_Group_Caption(g));
    // The group lists decide which properties a box has: a share of the width for the data, a free
    // height, an alignment for the caption or for the data. A new group has to be entered in each
    // list that applies to it.
    TrackBar_PRN_Box_Width_Data->setEnabled(any && In(g, {2, 3, 4, 5, 6, 10, 11, 12}));
    TrackBar_PRN_Box_Width->setEnabled(any);
    TrackBar_PRN_Box_Height->setEnabled(any && In(g, {7, 8, 9, 13, 14}));
    Edit_PRN_Box_Top->setEnabled(any);
    Edit_PRN_Box_Left->setEnabled(any);
    RadioGroup_PRN_Box_Align_Name->setEnabled(any && !picture && !In(g, {7, 8, 9, 13, 14, 10}));
    RadioGroup_PRN_Box_Align_Data->setEnabled(any && In(g, {2, 7, 8, 9, 11, 12, 13, 14}));
    GroupBox_PRN_Box_ST->setEnabled(any && g == 10);
    Button_PRN_Box_Service_Logo->setEnabled(any && g == 15);
    if (any) {
        const PRN_Group_Record &r = page.Groups[g];
        // The limits come before the values, because a slider cuts a value to its current range.
        // With the starting maximum of 790, a box 800 wide on a wider page would be shown as 790.
        TrackBar_PRN_Box_Width->setMaximum(page.Width);
        TrackBar_PRN_Box_Height->setMaximum(page.Height);
        // For the logo Width_Data holds a ratio of up to 255, while this slider ends at 100. The
        // slider is disabled for pictures, and Filling keeps the cut value from overwriting the
        // ratio.
        TrackBar_PRN_Box_Width_Data->setValue(r.Width_Data);
        TrackBar_PRN_Box_Width->setValue(slot->Place.Width);
        TrackBar_PRN_Box_Height->setValue(slot->Place.Height);
        Edit_PRN_Box_Top->setValue(slot->Place.Top);
        Edit_PRN_Box_Left->setValue(slot->Place.Left);
        const int name = r.Align_Caption == PRN_Align::Left ? 0 : r.Align_Caption == PRN_Align::Center ? 1 : 2;
        const int data = r.Align_Data == PRN_Align::Left ? 0 : r.Align_Data == PRN_Align::Center ? 1 : 2;
        Align_Name[name]->setChecked(true);
        Align_Data[data]->setChecked(true);
        Label_PRN_Box_Width_Data->setText(LNG_Text_Or_Key("Label_PRN_Box_Width_Data") + QStringLiteral(" %1%").arg(r.Width_Data));
    } else {
        Label_PRN_Box_Width_Data->setText(LNG_Text_Or_Key("Label_PRN_Box_Width_Data"));
    }
    Label_PRN_Box_Width->setText(LNG_Text_Or_Key("Label_PRN_Box_Width"));
    Label_PRN_Box_Height->setText(LNG_Text_Or_Key("Label_PRN_Box_Height"));
    Filling = false;
}

// Called for the user's ticks only. The list is refreshed at the end because the page decides the
// result: the ticks then show what is really on it, even where one change affected other items.
void TForm_PRN_Set::Item_Checked(int item, bool on)
{
    if (on)
        PRN_Item_Add(PRN_Report.Page, item, PRN_Main_Fields_Read());
    else
        PRN_Item_Remove(PRN_Report.Page, item);
    // Putting the logo item back after the logo was cleared ends that state and starts with an
    // empty path, so the earlier picture does not return with it.
    if (item == 34 && on && PRN_Report.Page.Service_Logo_Cleared) {
        PRN_Report.Page.Service_Logo_Cleared = false;
        Settings.GEN_Service_Logo.clear();
    }
    PRN_Page_Refresh();
    List_Refresh();
    Selection_Fill();
}

// Starting a running timer begins its 500 ms again. Changes at 0, 200 and 400 ms thus give one
// refresh, at 900 ms.
void TForm_PRN_Set::Changed() { Timer_PRN_Show->start(); }

// Checks every text box first and moves them only if all of them fit, so a refused margin leaves
// the page untouched. Only boxes left of the new margin matter, and pictures are not looked at.
void TForm_PRN_Set::Margin_Set(int margin)
{
    PRN_Page &page = PRN_Report.Page;
    bool refused = margin >= page.Width; // the page keeps room right of its margin
    // Slots with group 0 are empty and are skipped. On a page 790 wide with a margin of 50, a box
    // at 20 that is 750 wide would end at 800, so the margin is refused; one 740 wide ends at
    // exactly 790 and is moved to 50.
    for (const PRN_Group_Slot &s : page.Group_Boxes)
        refused = refused || (s.Group && s.Place.Left < margin && margin + s.Place.Width > page.Width);
    if (refused) {
        // Puts the slider back to the margin still in force. Filling keeps this from calling
        // Margin_Set again.
        Filling = true;
        TrackBar_PRN_Box_Field->setValue(page.Margin);
        Filling = false;
        return;
    }
    page.Margin = margin;
    for (PRN_Group_Slot &s : page.Group_Boxes)
        if (s.Group && s.Place.Left < margin)
            s.Place.Left = page.Groups[s.Group].Left = margin;
    Label_PRN_Field->setText(LNG_Text_Or_Key("PRN_Color_FieldBox") + QStringLiteral(" %1").arg(margin));
    if (Form_PRN)
        Form_PRN->Panel_PRN_View->Rebuild();
    Changed();
}

// An index outside 0 to 5 is ignored. The sample and the page panel show the new colour at once.
void TForm_PRN_Set::Color_Set(int index, TColor colour)
{
    if (index < 0 || index > 5)
        return;
    PRN_Report.Page.Colors[index] = colour;
    QPalette p = Image_PRN_Color->palette();
    p.setColor(QPalette::Window, TColor_To_QColor(colour));
    Image_PRN_Color->setPalette(p);
    if (Form_PRN)
        Form_PRN->Panel_PRN_View->Rebuild();
}

// The path is stored in the settings in any case; the ratio and size are worked out only if the
// logo, group 15, is on the page.
void TForm_PRN_Set::Service_Logo_Set(const QString &path)
{
    Settings.GEN_Service_Logo = path;
    PRN_Page &page = PRN_Report.Page;
    if (PRN_Image_Find(page, 15)) {
        // The file is declared before the reader that uses it, so it is destroyed after it.
        QFile file;
        File_Open_Regular(path, file);   // a picture that is no regular file has no size
        QImageReader reader(&file);
        const QSize size = reader.size();
        // An unreadable picture gives no valid size. The old ratio is then kept, and the division
        // below never meets a height of 0.
        if (size.width() > 0 && size.height() > 0) {
            // width / height x 10, halves to the even neighbour
            const long long num = static_cast<long long>(size.width()) * 10;
            long long q = num / size.height();
            const long long rem = num % size.height();
            // A picture of 125 x 100 gives 1250 / 100 = 12, remainder 50: exactly half, and 12 is
            // even, so it stays. 135 x 100 gives 13 with the same remainder and goes up to 14.
            if (rem * 2 > size.height() || (rem * 2 == size.height() && q % 2 != 0))
                ++q;
            // Very wide pictures stop at 255, and very tall ones, whose ratio would round to 0,
            // are held at 1.
            page.Groups[15].Width_Data = int(std::clamp<long long>(q, 1, 255));
        }
        // A new logo starts at a width of 180 whatever its own size, and its height follows from
        // the ratio. Record and slot both get the values.
        page.Groups[15].Width = 180;
        const int p = PRN_Image_Find(page, 15);
        page.Pictures[p - 1].Place.Width = 180;
        page.Pictures[p - 1].Place.Height = page.Groups[15].Height = PRN_Image_Height(180, page.Groups[15].Width_Data, 15);
    }
    PRN_Page_Refresh();
}

// Only the file name without its last ending is used: "Report.v2.prn" gives the layout name
// "Report.v2", and the folder is dropped. The name is switched first so that the refresh already
// runs under it.
void TForm_PRN_Set::Layout_Save_As(const QString &path)
{
    PRN_Layout_Name_Set(QFileInfo(path).completeBaseName());
    Label_PRN_Config->setText(PRN_Layout_Name() + QLatin1String(".prn"));
    PRN_Page_Refresh();
}

void TForm_PRN_Set::Layout_Load_From(const QString &path)
{
    const QString name = QFileInfo(path).completeBaseName();
    // The page is saved while the old name is still the current one, so changes to the layout
    // being left go with it. When the same layout is chosen again nothing is saved first, and the
    // load starts from what is stored.
    if (name != PRN_Layout_Name())
        PRN_Page_Save();
    PRN_Layout_Name_Set(name);
    PRN_Layout_Load();
    Page_Fields_Fill();
    List_Refresh();
    Selection_Fill();
}

void TForm_PRN_Set::Layout_Clear_As(const QString &path)
{
    // The page is emptied before the new name is set, and the refresh comes last, so it works on
    // the empty page under the new name.
    PRN_Page_Clear(PRN_Report.Page);
    PRN_Layout_Name_Set(QFileInfo(path).completeBaseName());
    PRN_Page_Refresh();
    Page_Fields_Fill();
    List_Refresh();
}
