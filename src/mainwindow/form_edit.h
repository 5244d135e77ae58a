#pragma once
// The interactive view's box editor: a stay-on-top window of the designer that creates a new
// object of one of the twelve kinds, or changes the selected one, from the box properties
// (F1_View.Design.Box), with an example box that shows the result before anything is created.
// It also sets the design grid. The state it edits lives in F1_View (mainwindow/f1_view.h).

#include "core/settings.h"
#include "core_ui/form_base.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorDialog;
class TFileDialog;

// The editor's lists.
// The 25 data-item keys in item order, and for a caption box (caption true) three more.
QStringList F1_Item_Keys_Fill(bool caption);
// Their texts in the current language.
QStringList F1_Item_Texts_Fill(bool caption);
// "Function is off" and the sixteen visibility conditions.
QStringList F1_Conditions_Fill();
// "Function is off" and the five units.
QStringList F1_Units_Fill();
// The seven shapes of a draw box.
QStringList F1_Shapes_Fill();
// The twelve object kinds (row r is kind r + 1).
QStringList F1_Object_Kinds_Fill();
// The pictures of the view: the names of the files *.jpg in Config_F1_Dir (files only).
QStringList F1_Picture_Names();
// Default font colour of data item 1..25 (black for items without one of their own).
TColor F1_Item_Color(int item);

class TForm_Edit : public TForm_Base
{
public:
    explicit TForm_Edit(QWidget *parent = nullptr);

    QListWidget *ListBox_EDT_Objects = nullptr;
    QListWidget *ListBox_EDT_Language = nullptr;
    QListWidget *ListBox_EDT_Code = nullptr;      // hidden, parallel to ListBox_EDT_Language
    QFrame *Panel_EDT_Example_Ground = nullptr;
    QFrame *Panel_EDT_Example = nullptr;
    QLabel *Image_EDT_Example = nullptr;
    QLabel *Label_EDT_Example = nullptr;
    QLabel *Label_EDT_Caption = nullptr;
    QLineEdit *Edit_EDT_Caption = nullptr;
    QLabel *Label_EDT_Image = nullptr;
    QLineEdit *Edit_EDT_Image = nullptr;
    QPushButton *Button_EDT_Image_Load = nullptr;
    QPushButton *Button_EDT_Image_Clear = nullptr;
    QLabel *Label_EDT_Assign_GEN = nullptr;
    QLineEdit *Edit_EDT_Assign_GEN = nullptr;
    QLabel *Label_EDT_Assign_CFG = nullptr;
    QComboBox *ComboBox_EDT_Assign_CFG = nullptr;
    QLabel *Label_EDT_Assign_CFG_Logic = nullptr;
    QRadioButton *RadioButton_EDT_Assign_CFG_False = nullptr;
    QRadioButton *RadioButton_EDT_Assign_CFG_True = nullptr;
    QLabel *Label_EDT_Width = nullptr;
    QSpinBox *UpDown_EDT_Width = nullptr;
    QLabel *Label_EDT_Height = nullptr;
    QSpinBox *UpDown_EDT_Height = nullptr;
    QLabel *Label_EDT_Frame = nullptr;
    QSpinBox *UpDown_EDT_Frame = nullptr;
    QLabel *Label_EDT_Font_Color = nullptr;
    QFrame *Panel_EDT_Font_Color = nullptr;
    QLabel *Label_EDT_Ground_Color = nullptr;
    QFrame *Panel_EDT_Ground_Color = nullptr;
    QCheckBox *CheckBox_EDT_Transparent = nullptr;
    QCheckBox *CheckBox_EDT_BringToFront = nullptr;
    QCheckBox *CheckBox_EDT_Grid_On = nullptr;
    QLabel *Label_EDT_Grid_Step = nullptr;
    QSpinBox *UpDown_EDT_Grid = nullptr;
    QLabel *Label_EDT_Dimension = nullptr;
    QComboBox *ComboBox_EDT_Dimension = nullptr;
    QPushButton *Button_EDT_Create = nullptr;
    QPushButton *Button_EDT_Apply = nullptr;
    TColorDialog *ColorDialog_EDT = nullptr;
    TFileDialog *OpenDialog = nullptr;

    // Handlers.
    void FormActivate();
    void FormShow();
    void FormClose();
    void ListBox_EDT_ObjectsClick();
    void ListBox_EDT_LanguageClick(int index);
    void CheckBox_EDT_TransparentClick();
    void CheckBox_EDT_BringToFrontClick();
    void UpDown_EDT_WidthClick();
    void UpDown_EDT_HeightClick();
    void UpDown_EDT_FrameClick();
    void RadioButton_EDT_Assign_CFG_FalseClick();
    void RadioButton_EDT_Assign_CFG_TrueClick();
    void ComboBox_EDT_Assign_CFGChange();
    void ComboBox_EDT_DimensionChange();
    void Panel_EDT_Font_ColorClick();
    void Panel_EDT_Ground_ColorClick();
    void Button_EDT_Image_LoadClick();
    void Button_EDT_Image_ClearClick();
    void UpDown_EDT_GridClick();
    void CheckBox_EDT_Grid_OnClick();
    void Button_EDT_CreateClick();
    void Button_EDT_ApplyClick();

    // The editor's routines.
    void F1_Editor_Lists_Init();
    void F1_Editor_Select_Kind(int kind);
    void F1_Editor_Refresh();
    // The picture name chosen in a file dialog: its name alone (the view looks in Config_F1_Dir).
    void F1_Editor_Image_Chosen(const QString &file);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Grid_Steps_Apply();
    void Colour_Show(QFrame *panel, TColor colour);
    bool filling_ = false;
};
extern TForm_Edit *Form_Edit;
