#pragma once
// The colour editor: the 109 items of the colour scheme in a list, a sample of the chosen item's
// colour-mode and plain-mode value each with the button that changes it through the colour
// dialog, the factory values, the font command, and the two colour switches. The window is made
// once at start-up and lives for the whole run; the chosen item is kept between showings.

#include "core/settings.h"
#include "core_ui/form_base.h"

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QPushButton;
class TColorDialog;

// The item chosen in the editor: -1 (none) at start, kept while the program runs.
struct Color_Editor_State
{
    int Color_Selected = -1;
};
extern Color_Editor_State Color_Editor;

class TForm_Color : public TForm_Base
{
public:
    explicit TForm_Color(QWidget *parent = nullptr);

    QComboBox *ComboBox_Colors = nullptr;
    QLabel *Image_Color_ON = nullptr, *Image_Color_OFF = nullptr;
    QPushButton *Button_Color_ON = nullptr, *Button_Color_OFF = nullptr;
    QPushButton *Button_Default = nullptr, *Button_Font_Setting = nullptr;
    QCheckBox *CheckBox_Colors = nullptr, *CheckBox_Colors_Font = nullptr;
    QLabel *Label_Colors = nullptr, *Label_Colors_Font = nullptr;
    TColorDialog *ColorDialog = nullptr;

    // The window's texts from the language tables.
    void Translate();

    // Handlers.
    void FormShow();
    void ComboBox_ColorsChange();
    void Button_Color_ONClick();
    void Button_Color_OFFClick();
    void Button_DefaultClick();
    void Button_Font_SettingClick();
    void CheckBox_ColorsClick();
    void CheckBox_Colors_FontClick();

    // Shows the colour dialog with `colour`; true with `colour` replaced when the user confirmed.
    virtual bool ColorDialog_Execute(QColor &colour);

    // The sample of one set filled whole with a colour and framed black.
    void Sample_Draw(QLabel *sample, TColor colour);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One of the two sets of the chosen item through the dialog.
    void Color_Choose(bool colour_mode);
    bool filling_ = false;
};
extern TForm_Color *Form_Color;

// The editor shows the switches and the chosen item's values; nothing while it is not open.
void Color_Editor_Refresh();
// The first item becomes the chosen one (end of start-up).
void Color_Editor_Select_First();
// Shows the editor (Tools menu).
void Color_Editor_Show();
