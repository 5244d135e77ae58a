/*
 * Runs the tool window in which one object of the F1 design is composed, previewed and then
 * created or changed. The work state lives outside the window, in F1_View: Design.Box holds the
 * settings being edited, F1_Selected_Kind the object kind. A handler writes its control's value
 * into that state and F1_Editor_Refresh then redraws the controls and the example from it, so the
 * box and not the widgets is the source of truth. The member filling_ keeps programmatic changes
 * from running the handlers. Create copies or builds from the box; Apply deletes the selected
 * object and creates it again. The free functions at the top supply the list contents, whose order
 * is also the stored numbering.
 */
#include "mainwindow/form_edit.h"

#include "mainwindow/interactive_view_config_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "mainwindow/color_scheme.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "mainwindow/control_colors.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"
#include "link/config_editor_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

// May still be null when the designer asks for the editor, so F1_Editor_Close and F1_Editor_Show
// test it first.
TForm_Edit *Form_Edit = nullptr;

// ---- Lists ------------------------------------------------------------------------------------------

namespace {

// The position is the data item number less one: F1_DSG_RPM is item 1 and F1_DSG_MapType item 25.
// Item numbers are kept in Data_GEN, so inserting or reordering a key changes what existing
// numbers select.
const char *const Item_Keys[] = {
    "F1_DSG_RPM", "F1_DSG_Gas", "F1_DSG_Petrol", "F1_DSG_Battery", "F1_DSG_Lambda",
    "F1_DSG_Level", "F1_DSG_TempVap", "F1_DSG_TempGas", "F1_DSG_TempInside", "F1_DSG_PressVap",
    "F1_DSG_PressColl", "F1_DSG_PressDiff", "F1_DSG_ComPort", "F1_DSG_Device", "F1_DSG_Num_Version",
    "F1_DSG_Data_Version", "F1_DSG_WorkGas", "F1_DSG_WorkPetrol", "F1_DSG_Injectors", "F1_DSG_LevelSensor",
    "F1_DSG_GasType", "F1_DSG_LambdaType", "F1_DSG_RpmDivider", "F1_DSG_Sensor_Condition", "F1_DSG_MapType",
};
// Offered for captions alone. They are appended after the 25 items, as rows 26 to 28, so the rows
// before them still match the item numbers.
const char *const Caption_Only_Keys[] = {"F1_DSG_Tachometer", "F1_DSG_Multivalve", "F1_DSG_MAP"};

// The position plus one is the number stored in Assign_CFG, since the filled list starts with the
// switched-off entry: F1_Logic_RPM_Virtual is 1 and F1_Logic_ECU_Connented is 16.
const char *const Condition_Keys[] = {
    "F1_Logic_RPM_Virtual", "F1_Logic_Liambda_Sensor", "F1_Logic_Sensor_OFF", "F1_Logic_LPG_on",
    "F1_Logic_Level_90", "F1_Logic_Level_Low", "F1_Logic_GP_Buzzer", "F1_Logic_PG_GAS_Accident",
    "F1_Logic_LANOS_ON_Inject", "F1_Logic_MAZDA_ON_Inject", "F1_Logic_PG_GAS_Hot_Engine", "F1_Logic_DIN1",
    "F1_Logic_GP_Pressure_High_ON", "F1_Logic_Petrol_Filter_ON", "F1_Logic_Port_Found", "F1_Logic_ECU_Connented",
};

// The position plus one becomes Data_GEN of a draw box, so F1_Line is 1 and F1_Arrow_Right is 7.
const char *const Shape_Keys[] = {"F1_Line", "F1_Circle", "F1_Rectangle", "F1_Arrow_Up",
                                  "F1_Arrow_Down", "F1_Arrow_Left", "F1_Arrow_Right"};

// The position plus one is the object kind. Kinds 1 to 4 are boxes kept in counted tables; kinds 5
// to 12 are widgets, each with a single present flag and place. Select_Kind, Refresh and Create
// all test these numbers directly, so the order must not change.
const char *const Object_Keys[] = {
    "F1_OBJ_Cation_Box", "F1_OBJ_Data_Box", "F1_OBJ_Picture_Box", "F1_OBJ_Draw_Box",
    "F1_OBJ_Lambda_OSC", "F1_OBJ_All_Gas_Injectors", "F1_OBJ_All_Petrol_Injectors", "F1_OBJ_Remote_Control",
    "F1_OBJ_Buttons_panel", "F1_OBJ_Jets_indicator", "F1_OBJ_DIN1", "F1_OBJ_Tachometer",
};

// Colour items of data items 1..12.
const char *const Item_Colour_Names[] = {
    "Color_RPM", "Color_Gas_Gas", "Color_Pet_Pet", "Color_Power", "Color_Lambda", "Color_Power",
    "Color_TempVap", "Color_TempGas", "Color_TempInside", "Color_PressVap", "Color_PressColl", "Color_PressDiff",
};

// A cached text of F1_View.F1_Unit_Texts (filled by each design load), else its own lookup.
QString Unit_Cache(int index, const char *key)
{
    // Both a short cache and an empty cached text fall through to the lookup, so this also works
    // before a design has filled the cache.
    if (index < F1_View.F1_Unit_Texts.size() && !F1_View.F1_Unit_Texts[index].isEmpty())
        return F1_View.F1_Unit_Texts[index];
    return LNG_Text_Or_Key(key);
}

// Slot 6 of the cache holds the switched-off text; slots 0 to 3 hold the units used by
// F1_Units_Fill.
QString Function_Off_Text()
{
    return Unit_Cache(6, "F1_DSG_Function_Off");
}

} // namespace

// Gives the language keys in item order. It must yield the same rows as F1_Item_Texts_Fill for the
// same argument, because the editor uses a row of the text list to index the key list.
QStringList F1_Item_Keys_Fill(bool caption)
{
    QStringList keys;
    for (const char *key : Item_Keys)
        keys << QString::fromLatin1(key);
    if (caption)
        for (const char *key : Caption_Only_Keys)
            keys << QString::fromLatin1(key);
    return keys;
}

// Derived from the key list rather than from its own table, which keeps both lists the same length
// and in the same order.
QStringList F1_Item_Texts_Fill(bool caption)
{
    QStringList texts;
    for (const QString &key : F1_Item_Keys_Fill(caption))
        texts << LNG_Text_Or_Key(key);
    return texts;
}

QStringList F1_Conditions_Fill()
{
    // Entry 0 is the switched-off text, so a combo box index can be stored as Assign_CFG without
    // conversion and 0 means no condition.
    QStringList texts{Function_Off_Text()};
    for (const char *key : Condition_Keys) {
        QString text = LNG_Text_Or_Key(key);
        // This one condition gets a fixed suffix after the lookup, whatever the language text is.
        if (qstrcmp(key, "F1_Logic_LPG_on") == 0)
            text += QStringLiteral(" LPG");
        texts << text;
    }
    return texts;
}

QStringList F1_Units_Fill()
{
    // The index is the stored Dimension: 0 off, 1 speed, 2 milliseconds, 3 volts, 4 bar, 5 degrees
    // Celsius. The last one is written out here and needs no language text.
    return {Function_Off_Text(), Unit_Cache(0, "Dim_RPM_Short"), Unit_Cache(1, "Dim_MS_Short"),
            Unit_Cache(2, "Dim_Volt_Short"), Unit_Cache(3, "Dim_Bar_Long"), QStringLiteral("\u00B0C")};
}

QStringList F1_Shapes_Fill()
{
    QStringList texts;
    for (const char *key : Shape_Keys)
        texts << LNG_Text_Or_Key(key);
    return texts;
}

QStringList F1_Object_Kinds_Fill()
{
    QStringList texts;
    for (const char *key : Object_Keys)
        texts << LNG_Text_Or_Key(key);
    return texts;
}

QStringList F1_Picture_Names()
{
    // An empty path would make QDir list the current working directory, so the list is left empty
    // instead.
    if (Config_F1_Dir.isEmpty())
        return {};
    QDir folder(Config_F1_Dir);
    // Returns bare file names sorted by name, the form that Design.Box.Image holds. Hidden and
    // system files are listed too.
    return folder.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Maps a data item to its scheme colour by way of the colour's name, so the two tables need not
// share an order. Item 2 gives Color_Gas_Gas; items 4 and 6 both give Color_Power. Items outside 1
// to 12, and names not found in the scheme, give black.
TColor F1_Item_Color(int item)
{
    if (item < 1 || item > int(std::size(Item_Colour_Names)))
        return clBlack;
    const char *name = Item_Colour_Names[item - 1];
    for (int i = 0; i < Color_Items; ++i)
        if (qstrcmp(Color_Item_Names[i], name) == 0)
            return Color_Get(Color_Item_Id(i));
    return clBlack;
}

// ---- Opening and closing from the designer -----------------------------------------------------------

void F1_Editor_Close()
{
    // Closing a visible window clears the open flag through hideEvent and FormClose; the
    // assignment below also clears it when there is no window or it is already hidden.
    if (Form_Edit && Form_Edit->isVisible())
        Form_Edit->close();
    F1_View.F1_Editor_Open = false;
}

void F1_Editor_Show(bool edit)
{
    if (!Form_Edit)
        return;
    // A fresh showing each time, so the window always matches the mode it was opened in.
    F1_Editor_Close();
    // Must be set before show(), because the show event runs FormShow, which reads the mode to
    // decide between editing and creating.
    F1_View.F1_Editor_Edit_Mode = edit;
    Form_Edit->show();
    Form_Edit->raise();
}

// ---- The window --------------------------------------------------------------------------------------

namespace {

// The parent owns the new control. The object name matters beyond lookup: for captions and most
// buttons it is also the language key.
template <class W>
W *Make(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

QLabel *Caption_Label(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *label = Make<QLabel>(parent, name, left, top, width, 18);
    label->setText(LNG_Text_Or_Key(name));
    return label;
}

QLineEdit *Read_Only(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *edit = Make<QLineEdit>(parent, name, left, top, width, 22);
    edit->setReadOnly(true);
    return edit;
}

// The inner line edit is read-only, so a value changes by steps and not by typing; this is what
// lets Grid_Steps_Apply steer the sizes. The inner editor gets its own object name.
QSpinBox *Up_Down(QWidget *parent, const char *name, const char *edit_name, int left, int top, int min, int max)
{
    auto *spin = Make<QSpinBox>(parent, name, left, top, 90, 22);
    spin->setRange(min, max);
    spin->setKeyboardTracking(false);
    if (QLineEdit *edit = spin->findChild<QLineEdit *>()) {
        edit->setObjectName(QString::fromLatin1(edit_name));
        edit->setReadOnly(true);
    }
    return spin;
}

// A QFrame has no clicked signal, so the form's eventFilter turns a press on the panel into a
// click. The automatic fill is needed for Colour_Show to have an effect.
QFrame *Colour_Panel(QWidget *parent, const char *name, int left, int top)
{
    auto *panel = Make<QFrame>(parent, name, left, top, 90, 22);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    return panel;
}

QColor Q(TColor colour)
{
    return TColor_To_QColor(colour);
}

} // namespace

TForm_Edit::TForm_Edit(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Edit"), QStringLiteral("Form_Edit"), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(513, 513);

    // Object kinds and items.
    ListBox_EDT_Objects = Make<QListWidget>(this, "ListBox_EDT_Objects", 8, 8, 164, 186);
    ListBox_EDT_Language = Make<QListWidget>(this, "ListBox_EDT_Language", 180, 8, 164, 186);
    // Lies hidden under the language list and runs parallel to it: row n holds the key or number
    // that belongs to the text shown in row n.
    ListBox_EDT_Code = Make<QListWidget>(this, "ListBox_EDT_Code", 180, 8, 164, 186);
    ListBox_EDT_Code->hide();

    // Caption, picture and value shown.
    const int rx = 352, rw = 153;
    Label_EDT_Caption = Caption_Label(this, "Label_EDT_Caption", rx, 8, rw);
    Edit_EDT_Caption = Read_Only(this, "Edit_EDT_Caption", rx, 26, rw);
    Label_EDT_Image = Caption_Label(this, "Label_EDT_Image", rx, 54, rw);
    Edit_EDT_Image = Read_Only(this, "Edit_EDT_Image", rx, 72, rw);
    Button_EDT_Image_Load = Make<QPushButton>(this, "Button_EDT_Image_Load", rx, 98, 74, 24);
    Button_EDT_Image_Clear = Make<QPushButton>(this, "Button_EDT_Image_Clear", rx + 79, 98, 74, 24);
    Label_EDT_Assign_GEN = Caption_Label(this, "Label_EDT_Assign_GEN", rx, 128, rw);
    Edit_EDT_Assign_GEN = Read_Only(this, "Edit_EDT_Assign_GEN", rx, 146, rw);

    // Condition and unit.
    Label_EDT_Assign_CFG = Caption_Label(this, "Label_EDT_Assign_CFG", 8, 202, 250);
    ComboBox_EDT_Assign_CFG = Make<QComboBox>(this, "ComboBox_EDT_Assign_CFG", 8, 220, 250, 24);
    Label_EDT_Assign_CFG_Logic = Caption_Label(this, "Label_EDT_Assign_CFG_Logic", 8, 250, 250);
    RadioButton_EDT_Assign_CFG_False = Make<QRadioButton>(this, "RadioButton_EDT_Assign_CFG_False", 8, 268, 122, 22);
    RadioButton_EDT_Assign_CFG_True = Make<QRadioButton>(this, "RadioButton_EDT_Assign_CFG_True", 134, 268, 124, 22);
    Label_EDT_Dimension = Caption_Label(this, "Label_EDT_Dimension", 8, 296, 250);
    ComboBox_EDT_Dimension = Make<QComboBox>(this, "ComboBox_EDT_Dimension", 8, 314, 250, 24);

    // Size, frame and colours.
    const int lx = 270, sx = 415;
    Label_EDT_Width = Caption_Label(this, "Label_EDT_Width", lx, 204, 140);
    UpDown_EDT_Width = Up_Down(this, "UpDown_EDT_Width", "Edit_EDT_Width", sx, 202, 0, 800);
    Label_EDT_Height = Caption_Label(this, "Label_EDT_Height", lx, 232, 140);
    UpDown_EDT_Height = Up_Down(this, "UpDown_EDT_Height", "Edit_EDT_Height", sx, 230, 0, 800);
    Label_EDT_Frame = Caption_Label(this, "Label_EDT_Frame", lx, 260, 140);
    UpDown_EDT_Frame = Up_Down(this, "UpDown_EDT_Frame", "Edit_EDT_Frame", sx, 258, 0, 100);
    Label_EDT_Font_Color = Caption_Label(this, "Label_EDT_Font_Color", lx, 288, 140);
    Panel_EDT_Font_Color = Colour_Panel(this, "Panel_EDT_Font_Color", sx, 286);
    Label_EDT_Ground_Color = Caption_Label(this, "Label_EDT_Ground_Color", lx, 316, 140);
    Panel_EDT_Ground_Color = Colour_Panel(this, "Panel_EDT_Ground_Color", sx, 314);

    CheckBox_EDT_Transparent = Make<QCheckBox>(this, "CheckBox_EDT_Transparent", 8, 344, 250, 22);
    CheckBox_EDT_BringToFront = Make<QCheckBox>(this, "CheckBox_EDT_BringToFront", lx, 344, 235, 22);

    // Grid and the two commands.
    CheckBox_EDT_Grid_On = Make<QCheckBox>(this, "CheckBox_EDT_Grid_On", 8, 374, 90, 22);
    CheckBox_EDT_Grid_On->setChecked(true);
    Label_EDT_Grid_Step = Caption_Label(this, "Label_EDT_Grid_Step", 100, 376, 90);
    UpDown_EDT_Grid = Up_Down(this, "UpDown_EDT_Grid", "Edit_EDT_Grid", 192, 374, 1, 100);
    UpDown_EDT_Grid->resize(66, 22);
    UpDown_EDT_Grid->setValue(5);
    Button_EDT_Create = Make<QPushButton>(this, "Button_EDT_Create", lx, 372, 115, 26);
    Button_EDT_Apply = Make<QPushButton>(this, "Button_EDT_Apply", lx + 120, 372, 115, 26);

    // The example.
    Panel_EDT_Example_Ground = Make<QFrame>(this, "Panel_EDT_Example_Ground", 8, 406, 497, 99);
    Panel_EDT_Example_Ground->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A ground a shade darker than the view, so the example box shows its edges.
    Panel_EDT_Example_Ground->setAutoFillBackground(true);
    QPalette ground = Panel_EDT_Example_Ground->palette();
    ground.setColor(QPalette::Window, QColor(0xCF, 0xD8, 0xDC));
    Panel_EDT_Example_Ground->setPalette(ground);
    Panel_EDT_Example = Make<QFrame>(Panel_EDT_Example_Ground, "Panel_EDT_Example", 0, 0, 50, 18);
    // Created before the label so that the label, a later sibling, is painted on top of the
    // picture.
    Image_EDT_Example = Make<QLabel>(Panel_EDT_Example, "Image_EDT_Example", 0, 0, 50, 18);
    Image_EDT_Example->setScaledContents(true);
    Label_EDT_Example = Make<QLabel>(Panel_EDT_Example, "Label_EDT_Example", 0, 0, 50, 18);
    F1_View.Editor_Example = Label_EDT_Example; // the view writes the live value into it
    Label_EDT_Example->setAlignment(Qt::AlignCenter);

    ColorDialog_EDT = new TColorDialog(this, QStringLiteral("ColorDialog_EDT"));
    OpenDialog = new TFileDialog(this, QStringLiteral("OpenDialog"), TFileDialog::Open,
                                 QStringLiteral("Image (Picture) files (*.jpg)|*.jpg|All files (*.jpg)|*.*"),
                                 QStringLiteral("jpg"));

    // Wiring: each handler sets a field and refreshes; nothing runs while the window fills itself.
    auto guarded = [this](auto handler) {
        // The wrapper takes no arguments, so it fits signals with different parameters; Qt drops
        // the ones a slot does not accept. The flag is tested at the moment of the signal, not
        // when connecting.
        return [this, handler] {
            if (!filling_)
                (this->*handler)();
        };
    };
    // Both signals are connected because a click on the row that is already current changes no
    // row, while the keyboard changes rows without a click. A click on a new row can run the
    // handler twice, with the same result.
    connect(ListBox_EDT_Objects, &QListWidget::itemClicked, this, guarded(&TForm_Edit::ListBox_EDT_ObjectsClick));
    connect(ListBox_EDT_Objects, &QListWidget::currentRowChanged, this,
            guarded(&TForm_Edit::ListBox_EDT_ObjectsClick));
    connect(ListBox_EDT_Language, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!filling_)
            ListBox_EDT_LanguageClick(ListBox_EDT_Language->row(item));
    });
    // Clearing the list reports row -1, which is no choice and is skipped.
    connect(ListBox_EDT_Language, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0)
            ListBox_EDT_LanguageClick(row);
    });
    connect(CheckBox_EDT_Transparent, &QCheckBox::clicked, this, guarded(&TForm_Edit::CheckBox_EDT_TransparentClick));
    connect(CheckBox_EDT_BringToFront, &QCheckBox::clicked, this, guarded(&TForm_Edit::CheckBox_EDT_BringToFrontClick));
    // Unlike clicked, valueChanged is also emitted by setValue. Without the filling_ guard each
    // refresh would re-enter these handlers and write displayed values back into the box.
    connect(UpDown_EDT_Width, &QSpinBox::valueChanged, this, guarded(&TForm_Edit::UpDown_EDT_WidthClick));
    connect(UpDown_EDT_Height, &QSpinBox::valueChanged, this, guarded(&TForm_Edit::UpDown_EDT_HeightClick));
    connect(UpDown_EDT_Frame, &QSpinBox::valueChanged, this, guarded(&TForm_Edit::UpDown_EDT_FrameClick));
    connect(UpDown_EDT_Grid, &QSpinBox::valueChanged, this, guarded(&TForm_Edit::UpDown_EDT_GridClick));
    connect(RadioButton_EDT_Assign_CFG_False, &QRadioButton::clicked, this,
            guarded(&TForm_Edit::RadioButton_EDT_Assign_CFG_FalseClick));
    connect(RadioButton_EDT_Assign_CFG_True, &QRadioButton::clicked, this,
            guarded(&TForm_Edit::RadioButton_EDT_Assign_CFG_TrueClick));
    connect(ComboBox_EDT_Assign_CFG, &QComboBox::currentIndexChanged, this,
            guarded(&TForm_Edit::ComboBox_EDT_Assign_CFGChange));
    connect(ComboBox_EDT_Dimension, &QComboBox::currentIndexChanged, this,
            guarded(&TForm_Edit::ComboBox_EDT_DimensionChange));
    connect(Button_EDT_Image_Load, &QPushButton::clicked, this, guarded(&TForm_Edit::Button_EDT_Image_LoadClick));
    connect(Button_EDT_Image_Clear, &QPushButton::clicked, this, guarded(&TForm_Edit::Button_EDT_Image_ClearClick));
    connect(CheckBox_EDT_Grid_On, &QCheckBox::clicked, this, guarded(&TForm_Edit::CheckBox_EDT_Grid_OnClick));
    connect(Button_EDT_Create, &QPushButton::clicked, this, guarded(&TForm_Edit::Button_EDT_CreateClick));
    connect(Button_EDT_Apply, &QPushButton::clicked, this, guarded(&TForm_Edit::Button_EDT_ApplyClick));
    // Without the filters the colour panels would not react to the mouse.
    Panel_EDT_Font_Color->installEventFilter(this);
    Panel_EDT_Ground_Color->installEventFilter(this);
    FormActivate();
}

// Opens the colour dialog on a left press on an enabled colour panel and consumes the event. The
// ground colour panel is disabled while the box is transparent, so a press on it then falls
// through to the base class.
bool TForm_Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Panel_EDT_Font_Color && Panel_EDT_Font_Color->isEnabled()) {
            Panel_EDT_Font_ColorClick();
            return true;
        }
        if (watched == Panel_EDT_Ground_Color && Panel_EDT_Ground_Color->isEnabled()) {
            Panel_EDT_Ground_ColorClick();
            return true;
        }
    }
    return TForm_Base::eventFilter(watched, event);
}

// The base class goes first, then the captions in the current language, then FormShow, which loads
// the state for this showing.
void TForm_Edit::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
    FormShow();
}

// Hiding, by whatever route, counts as closing, so the open flag cannot stay set behind a hidden
// window.
void TForm_Edit::hideEvent(QHideEvent *event)
{
    FormClose();
    TForm_Base::hideEvent(event);
}

// Each control's object name serves as its language key. This runs in the constructor and again at
// each showing, so texts changed in between are picked up. The two image buttons have fixed texts.
void TForm_Edit::FormActivate()
{
    setWindowTitle(LNG_Text_Or_Key(QStringLiteral("Form_Edit")));
    for (QLabel *label : {Label_EDT_Caption, Label_EDT_Image, Label_EDT_Assign_GEN, Label_EDT_Assign_CFG,
                          Label_EDT_Assign_CFG_Logic, Label_EDT_Width, Label_EDT_Height, Label_EDT_Frame,
                          Label_EDT_Font_Color, Label_EDT_Ground_Color, Label_EDT_Grid_Step, Label_EDT_Dimension})
        label->setText(LNG_Text_Or_Key(label->objectName()));
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{RadioButton_EDT_Assign_CFG_False, RadioButton_EDT_Assign_CFG_True,
                                                 CheckBox_EDT_Transparent, CheckBox_EDT_Grid_On,
                                                 CheckBox_EDT_BringToFront, Button_EDT_Apply, Button_EDT_Create})
        button->setText(LNG_Text_Or_Key(button->objectName()));
    Button_EDT_Image_Load->setText(QStringLiteral("Load"));
    Button_EDT_Image_Clear->setText(QStringLiteral("Clear"));
}

// Prepares one showing. It starts from a default box, decides between editing and creating, fills
// the lists, and in edit mode loads the selected object into the box before selecting its kind.
void TForm_Edit::FormShow()
{
    F1_View.F1_Editor_Open = true;
    F1_View.Editor_Example = Label_EDT_Example;
    F1_View.Design.Box.F1_Box_Defaults();
    Apply_User_Font(Label_EDT_Example, UF_Face_Style);

    // Resetting rows and clearing lists emits currentRowChanged, which would otherwise run the
    // list handlers during set-up.
    filling_ = true;
    ListBox_EDT_Objects->setCurrentRow(-1);
    ListBox_EDT_Language->setCurrentRow(-1);
    // Editing needs an object that is still there; without one the editor creates.
    const bool edit = F1_View.F1_Editor_Edit_Mode && F1_View.F1_Selected_Kind >= 1 && F1_Selected_Panel();
    // Create and Apply exclude each other. The kind list is locked while editing, so an existing
    // object keeps its kind.
    Button_EDT_Create->setEnabled(!edit);
    ListBox_EDT_Objects->setEnabled(!edit);
    Button_EDT_Apply->setEnabled(edit);
    F1_Editor_Lists_Init();
    filling_ = false;

    if (edit) {
        const int kind = F1_View.F1_Selected_Kind;
        filling_ = true;
        // Kind 1 is row 0. The guard is essential here: ListBox_EDT_ObjectsClick would reset the
        // box to defaults. The row must still be set, because ListBox_EDT_LanguageClick reads it
        // to know what a choice means.
        ListBox_EDT_Objects->setCurrentRow(kind - 1);
        filling_ = false;
        // Boxes are read from their table by kind and index; for widgets the place is read from
        // the selected panel itself.
        if (kind <= 4)
            F1_Get_Box(F1_Box_Kind_Of(kind), F1_View.F1_Selected_Index);
        else
            F1_Read_Widget_Place(F1_Selected_Panel());
        // Comes after the box is loaded, since it ends in a refresh that shows the box.
        F1_Editor_Select_Kind(kind);
    } else {
        // Also reached when editing was asked for but the selected object is gone; clearing the
        // mode and kind makes the window a plain creator with nothing chosen.
        F1_View.F1_Editor_Edit_Mode = false;
        F1_View.F1_Selected_Kind = 0;
        F1_Editor_Refresh();
    }

    filling_ = true;
    // The spin box accepts 1 to 100, so a stored step of 0 is shown as 1. It is not written back
    // here; CheckBox_EDT_Grid_OnClick does that when the grid is switched on.
    UpDown_EDT_Grid->setValue(F1_View.Design.Creator.Grid_Step);
    CheckBox_EDT_Grid_On->setChecked(F1_View.Design.Creator.Grid_On);
    Grid_Steps_Apply();
    filling_ = false;
}

void TForm_Edit::FormClose()
{
    F1_View.F1_Editor_Open = false;
}

void TForm_Edit::Grid_Steps_Apply()
{
    // With an active grid of 5, one arrow press takes a width from 50 to 55; without a grid it
    // goes to 51.
    const int step = F1_Grid_Active() ? F1_View.Design.Creator.Grid_Step : 1;
    UpDown_EDT_Width->setSingleStep(step);
    UpDown_EDT_Height->setSingleStep(step);
}

// Callers hold filling_ set, as clearing and refilling the lists emits row changes.
void TForm_Edit::F1_Editor_Lists_Init()
{
    ListBox_EDT_Objects->clear();
    ListBox_EDT_Objects->addItems(F1_Object_Kinds_Fill());
    ListBox_EDT_Language->clear();
    ListBox_EDT_Code->clear();
}

// Fills the lists and combo boxes that suit the kind, enables what the kind can use and refreshes.
// It leaves Design.Box alone, so the caller decides whether defaults or a loaded object are shown.
void TForm_Edit::F1_Editor_Select_Kind(int kind)
{
    F1_View.F1_Selected_Kind = kind;
    filling_ = true;
    auto conditions = [this] {
        ComboBox_EDT_Assign_CFG->clear();
        ComboBox_EDT_Assign_CFG->addItems(F1_Conditions_Fill());
    };
    auto units = [this] {
        ComboBox_EDT_Dimension->clear();
        ComboBox_EDT_Dimension->addItems(F1_Units_Fill());
    };
    ListBox_EDT_Language->clear();
    ListBox_EDT_Code->clear();
    switch (kind) {
    case 1:
        conditions();
        units();
        ListBox_EDT_Code->addItems(F1_Item_Keys_Fill(true));
        ListBox_EDT_Language->addItems(F1_Item_Texts_Fill(true));
        break;
    case 2:
        conditions();
        units();
        // The count must equal the number of entries in Item_Keys, as row n here supplies the item
        // number for text row n.
        for (int i = 1; i <= 25; ++i)
            ListBox_EDT_Code->addItem(QString::number(i));
        ListBox_EDT_Language->addItems(F1_Item_Texts_Fill(false));
        break;
    case 3:
        conditions();
        // The code list stays empty for pictures and shapes: a picture is chosen by its visible
        // file name, a shape by its row.
        ListBox_EDT_Language->addItems(F1_Picture_Names());
        break;
    case 4:
        conditions();
        ListBox_EDT_Language->addItems(F1_Shapes_Fill());
        break;
    default:
        Edit_EDT_Caption->clear();
        Edit_EDT_Image->clear();
        Edit_EDT_Assign_GEN->clear();
        break;
    }
    // A widget kind has no caption, picture, value, frame, colours or unit of its own, so these
    // controls are enabled for boxes only. Width and height stay usable for widgets.
    const bool box = kind >= 1 && kind <= 4;
    for (QWidget *w : std::initializer_list<QWidget *>{
             ListBox_EDT_Language, Label_EDT_Caption, Edit_EDT_Caption, Label_EDT_Image, Button_EDT_Image_Load,
             Edit_EDT_Image, Label_EDT_Assign_GEN, Edit_EDT_Assign_GEN, Label_EDT_Frame, UpDown_EDT_Frame,
             Label_EDT_Font_Color, Panel_EDT_Font_Color, CheckBox_EDT_Transparent, Label_EDT_Ground_Color,
             Panel_EDT_Ground_Color, Label_EDT_Dimension, ComboBox_EDT_Dimension})
        w->setEnabled(box);
    // A draw box paints its own shape, so loading a picture and choosing a unit are switched off
    // again after the general pass.
    if (kind == 4)
        for (QWidget *w : std::initializer_list<QWidget *>{Button_EDT_Image_Load, Edit_EDT_Image,
                                                           Label_EDT_Dimension, ComboBox_EDT_Dimension})
            w->setEnabled(false);
    filling_ = false;
    F1_Editor_Refresh();
}

void TForm_Edit::Colour_Show(QFrame *panel, TColor colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Q(colour));
    panel->setPalette(palette);
}

// Redraws every control and the example from Design.Box. The numbered steps build on each other:
// the value in step 9 replaces the caption from steps 1 and 2, the label is fitted only once its
// final text is known, and a drawn shape replaces the loaded picture.
void TForm_Edit::F1_Editor_Refresh()
{
    // The earlier state is restored at the end instead of false, so a caller that is itself
    // filling stays guarded.
    const bool was_filling = filling_;
    filling_ = true;
    F1_Design_Page_Class &b = F1_View.Design.Box;
    const int kind = F1_View.F1_Selected_Kind;
    QLabel *label = Label_EDT_Example;

    // 1, 2: the caption.
    bool label_visible = !b.Caption.isEmpty();
    QString text;
    if (label_visible) {
        // The label carries the caption key as hint and 0 as tag. Step 9 turns this round for a
        // live value: an empty hint and the item number as tag.
        F1_Set_Hint(label, b.Caption);
        F1_Set_Tag(label, 0);
        text = LNG_Text_Or_Key(b.Caption);
        // Unit 0 is the switched-off entry and adds nothing; any other unit follows the caption
        // after a space.
        if (b.Dimension != 0)
            text += QLatin1Char(' ') + F1_Unit_Text(b.Dimension);
        label->setText(text);
        Edit_EDT_Caption->setText(text);
    } else {
        label->clear();
    }
    Label_EDT_Caption->setEnabled(label_visible);
    Edit_EDT_Caption->setEnabled(label_visible);

    // 3: the picture.
    F1_Set_Hint(Image_EDT_Example, b.Image);
    // The picture name travels in the hint, so the hint has to be set before this call. When
    // nothing loads, the field shows the background text instead of a name.
    const bool loaded = F1_Load_Picture(Image_EDT_Example);
    Edit_EDT_Image->setText(loaded ? b.Image : QStringLiteral("General background"));

    // 4: size.
    UpDown_EDT_Width->setValue(b.Width);
    UpDown_EDT_Height->setValue(b.Height);
    // A negative size is held at zero for the example; the box itself is not changed.
    Panel_EDT_Example->resize(std::max(0, int(b.Width)), std::max(0, int(b.Height)));
    Panel_EDT_Example->setAutoFillBackground(true);
    Colour_Show(Panel_EDT_Example, F1_View.Design.Creator.Panel_Color);
    F1_Fit_Image(Image_EDT_Example, Panel_EDT_Example, -2);

    // 5: colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Q(b.Color_Font));
    palette.setColor(QPalette::Window, Q(b.Color_Ground));
    label->setPalette(palette);
    Colour_Show(Panel_EDT_Font_Color, b.Color_Font);
    Colour_Show(Panel_EDT_Ground_Color, b.Color_Ground);

    // 6: switches and frame.
    CheckBox_EDT_BringToFront->setChecked(b.BringToFront);
    UpDown_EDT_Frame->setValue(b.Frame);
    CheckBox_EDT_Transparent->setChecked(b.Transparent);
    // A transparent label leaves its background unpainted so the picture behind shows through, and
    // a ground colour then has no use and is disabled below.
    label->setAutoFillBackground(!b.Transparent);
    Label_EDT_Ground_Color->setEnabled(!b.Transparent);
    Panel_EDT_Ground_Color->setEnabled(!b.Transparent);

    // 7: unit.
    if (b.Dimension < ComboBox_EDT_Dimension->count())
        ComboBox_EDT_Dimension->setCurrentIndex(b.Dimension);

    // 8: condition.
    const bool condition = b.Assign_CFG != 0;
    // With no condition the combo box goes blank and the true and false choices are disabled;
    // picking an entry other than the first brings them back through the next refresh.
    Label_EDT_Assign_CFG->setEnabled(condition);
    if (condition) {
        // A stored number beyond the list is shown as no selection, while the box keeps the
        // number.
        ComboBox_EDT_Assign_CFG->setCurrentIndex(b.Assign_CFG < ComboBox_EDT_Assign_CFG->count() ? b.Assign_CFG : -1);
        RadioButton_EDT_Assign_CFG_True->setChecked(b.Logic_CFG);
        RadioButton_EDT_Assign_CFG_False->setChecked(!b.Logic_CFG);
    } else {
        ComboBox_EDT_Assign_CFG->setCurrentIndex(-1);
    }
    Label_EDT_Assign_CFG_Logic->setEnabled(condition);
    RadioButton_EDT_Assign_CFG_False->setEnabled(condition);
    RadioButton_EDT_Assign_CFG_True->setEnabled(condition);

    // 9: the value shown.
    if (b.Data_GEN == 0) {
        Label_EDT_Assign_GEN->setEnabled(false);
    } else if (kind != 4) {
        Label_EDT_Assign_GEN->setEnabled(true);
        // Item numbers start at 1 and rows at 0: Data_GEN 2 shows the text of row 1, F1_DSG_Gas. A
        // number without a row gives an empty field.
        const int row = b.Data_GEN - 1;
        Edit_EDT_Assign_GEN->setText(row >= 0 && row < ListBox_EDT_Language->count()
                                         ? ListBox_EDT_Language->item(row)->text()
                                         : QString());
        // A value makes the label visible even without a caption, and its sample text takes the
        // caption's place.
        label_visible = true;
        F1_Set_Hint(label, QString());
        F1_Set_Tag(label, b.Data_GEN);
        text.clear();
        F1_Sample_Text(b.Data_GEN, text);
        label->setText(text);
    }
    label->setVisible(label_visible);

    // 10: fit the label.
    if (label_visible) {
        // Position and size come first, as the font is then fitted to the label's text.
        F1_Fit_Label(label, Panel_EDT_Example, b.Frame);
        Label_Font_Fit(6, label->text(), label);
    }

    // 11: a draw box's shape.
    if (kind == 4) {
        // A box may be 0 wide or high, and a QImage of that size is null and cannot be painted on,
        // so at least one pixel is kept.
        const QSize size = Image_EDT_Example->size().expandedTo(QSize(1, 1));
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        // The ground colour fills the whole picture and the font colour draws the shape.
        picture.fill(Q(b.Color_Ground));
        F1_Draw_Shape(picture, b.Data_GEN, Q(b.Color_Font));
        Image_EDT_Example->setPixmap(QPixmap::fromImage(picture));
    }

    // 12: the jets indicator's picture.
    if (kind == 10 && Form_Orvix)
        if (auto *jets = Form_Orvix->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Jets")))
            Image_EDT_Example->setPixmap(jets->pixmap());

    // 13: centre the example.
    Panel_EDT_Example->move((Panel_EDT_Example_Ground->width() - Panel_EDT_Example->width()) / 2,
                            (Panel_EDT_Example_Ground->height() - Panel_EDT_Example->height()) / 2);
    filling_ = was_filling;
}

// ---- Handlers ------------------------------------------------------------------------------------------

void TForm_Edit::ListBox_EDT_ObjectsClick()
{
    // Row -1 means that nothing is chosen, as after the list was cleared.
    const int row = ListBox_EDT_Objects->currentRow();
    if (row < 0)
        return;
    // Choosing a kind starts afresh: settings made for the previous kind are dropped before the
    // new kind is shown.
    F1_View.Design.Box.F1_Box_Defaults();
    F1_Editor_Select_Kind(row + 1);
}

// Applies a choice from the middle list. What the row means depends on the object kind: a caption
// key, a data item, a picture name or a shape number. Widget kinds, and no kind at all, ignore the
// choice.
void TForm_Edit::ListBox_EDT_LanguageClick(int index)
{
    const int row = ListBox_EDT_Objects->currentRow();
    if (index < 0 || index >= ListBox_EDT_Language->count())
        return;
    F1_Design_Page_Class &b = F1_View.Design.Box;
    switch (row) {
    case 0:
        // Stores the language key and not the shown text, so the caption can follow the language.
        // The colour follows the item; rows from 13 on give black.
        if (index < ListBox_EDT_Code->count())
            b.Caption = ListBox_EDT_Code->item(index)->text();
        b.Color_Font = F1_Item_Color(index + 1);
        break;
    case 1:
        if (index < ListBox_EDT_Code->count())
            b.Data_GEN = ListBox_EDT_Code->item(index)->text().toInt();
        b.Color_Font = F1_Item_Color(b.Data_GEN);
        break;
    case 2:
        b.Image = ListBox_EDT_Language->item(index)->text();
        Edit_EDT_Image->setText(b.Image);
        break;
    case 3:
        // Shapes share the Data_GEN field with data items, which is why refresh must look at the
        // kind before showing a value.
        b.Data_GEN = index + 1;
        break;
    default:
        return;
    }
    F1_Editor_Refresh();
}

void TForm_Edit::CheckBox_EDT_TransparentClick()
{
    F1_View.Design.Box.Transparent = CheckBox_EDT_Transparent->isChecked();
    F1_Editor_Refresh();
}

void TForm_Edit::CheckBox_EDT_BringToFrontClick()
{
    F1_View.Design.Box.BringToFront = CheckBox_EDT_BringToFront->isChecked();
    F1_Editor_Refresh();
}

void TForm_Edit::UpDown_EDT_WidthClick()
{
    F1_View.Design.Box.Width = UpDown_EDT_Width->value();
    F1_Editor_Refresh();
}

void TForm_Edit::UpDown_EDT_HeightClick()
{
    F1_View.Design.Box.Height = UpDown_EDT_Height->value();
    F1_Editor_Refresh();
}

void TForm_Edit::UpDown_EDT_FrameClick()
{
    F1_View.Design.Box.Frame = UpDown_EDT_Frame->value();
    F1_Editor_Refresh();
}

void TForm_Edit::RadioButton_EDT_Assign_CFG_FalseClick()
{
    F1_View.Design.Box.Logic_CFG = false;
    F1_Editor_Refresh();
}

void TForm_Edit::RadioButton_EDT_Assign_CFG_TrueClick()
{
    F1_View.Design.Box.Logic_CFG = true;
    F1_Editor_Refresh();
}

void TForm_Edit::ComboBox_EDT_Assign_CFGChange()
{
    // An empty selection has index -1 and is stored as 0, no condition.
    F1_View.Design.Box.Assign_CFG = quint8(std::max(0, ComboBox_EDT_Assign_CFG->currentIndex()));
    F1_Editor_Refresh();
}

void TForm_Edit::ComboBox_EDT_DimensionChange()
{
    // Likewise, no selection becomes unit 0, which shows none.
    F1_View.Design.Box.Dimension = quint8(std::max(0, ComboBox_EDT_Dimension->currentIndex()));
    F1_Editor_Refresh();
}

void TForm_Edit::Panel_EDT_Font_ColorClick()
{
    ColorDialog_EDT->Color = Q(F1_View.Design.Box.Color_Font);
    // Cancelling leaves the box and the example as they were.
    if (!ColorDialog_EDT->Execute(this))
        return;
    F1_View.Design.Box.Color_Font = Color_From_QColor(ColorDialog_EDT->Color);
    F1_Editor_Refresh();
}

void TForm_Edit::Panel_EDT_Ground_ColorClick()
{
    ColorDialog_EDT->Color = Q(F1_View.Design.Box.Color_Ground);
    if (!ColorDialog_EDT->Execute(this))
        return;
    F1_View.Design.Box.Color_Ground = Color_From_QColor(ColorDialog_EDT->Color);
    F1_Editor_Refresh();
}

void TForm_Edit::Button_EDT_Image_LoadClick()
{
    OpenDialog->InitialDir = Config_F1_Dir;
    if (OpenDialog->Execute(this))
        F1_Editor_Image_Chosen(OpenDialog->FileName);
}

void TForm_Edit::F1_Editor_Image_Chosen(const QString &file)
{
    // Only the name is kept: a choice of pictures/car.jpg is stored as car.jpg.
    F1_View.Design.Box.Image = QFileInfo(file).fileName();
    F1_Editor_Refresh();
}

void TForm_Edit::Button_EDT_Image_ClearClick()
{
    F1_View.Design.Box.Image.clear();
    F1_Editor_Refresh();
}

void TForm_Edit::UpDown_EDT_GridClick()
{
    F1_View.Design.Creator.Grid_Step = qint16(UpDown_EDT_Grid->value());
    // Brings the arrow steps of width and height into line at once; the current sizes are not
    // moved to the grid.
    Grid_Steps_Apply();
}

void TForm_Edit::CheckBox_EDT_Grid_OnClick()
{
    F1_View.Design.Creator.Grid_On = CheckBox_EDT_Grid_On->isChecked();
    // A stored step below 1 would be no usable grid, so the value shown in the spin box, at least
    // 1, is taken.
    if (F1_View.Design.Creator.Grid_On && F1_View.Design.Creator.Grid_Step < 1)
        F1_View.Design.Creator.Grid_Step = qint16(UpDown_EDT_Grid->value());
    Grid_Steps_Apply();
}

// Adds the object described by Design.Box. Boxes get a new table entry, widgets are marked present
// and given the box as their place; the visible control is then built and the window closes. It
// also serves as the second half of Apply.
void TForm_Edit::Button_EDT_CreateClick()
{
    const int kind = F1_View.F1_Selected_Kind;
    // Zero stands for a box; the building step below branches on it.
    int widget = 0;
    F1_Box_Kind box_kind = F1_Box_Kind::Caption;
    if (kind >= 1 && kind <= 4) {
        box_kind = F1_Box_Kind_Of(kind);
        // Checked before the count is raised, so a full table is left unchanged and the window
        // stays open.
        if (!F1_Box_Room(box_kind))
            return;
        // The raised count is also the index handed to F1_New_Box below, so the new box becomes
        // the last one, counted from 1.
        ++F1_View.Design.Table(box_kind).Count;
    } else if (kind >= 5 && kind <= 12) {
        widget = F1_Widget_Of_Kind(kind);
        // Guards the two array accesses below, which use the widget number less one.
        if (widget < 1 || widget > F1_Widget_Count)
            return;
        F1_View.Design.F1_Widget_Present[widget - 1] = true;
        F1_View.Design.Widget_Place[widget - 1] = F1_View.Design.Box;
    } else {
        return;   // no kind chosen yet
    }
    // The early returns all lie above this line, so each LNG_Load is matched by the LNG_Free
    // below.
    LNG_Load();
    if (widget == 0)
        F1_New_Box(box_kind, F1_View.Design.Table(box_kind).Count);
    else
        F1_Place_Widget(widget);
    Config_Editor_Data.Inject_Widget_Markers.fill(1);
    // The injector groups are freed before they are built again, each only when its own widget was
    // placed.
    if (kind == 6) {
        Interactive_View_Config().F1_Gas_Injectors_Free();
        Interactive_View_Config().F1_Gas_Injectors_Build();
    } else if (kind == 7) {
        Interactive_View_Config().F1_Petrol_Injectors_Free();
        Interactive_View_Config().F1_Petrol_Injectors_Build();
    }
    LNG_Free();
    // The new object ends the selection; the editor closes.
    F1_Edit_Panel_Show(nullptr, false);
    // Hiding the window runs FormClose, which clears the open flag.
    close();
}

// Changing an object means replacing it. The creation reads F1_Selected_Kind and Design.Box again,
// so both must still hold the edited values after the deletion. A changed box takes the last index
// of its table, not necessarily its old one.
void TForm_Edit::Button_EDT_ApplyClick()
{
    F1_Delete_Box();
    Button_EDT_CreateClick();
}
