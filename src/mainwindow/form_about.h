#pragma once

// The About box: the maker's picture, the program's name, version and date, and the installer's
// company name and web site. A private-label build shows its own picture, a file named after the
// program in the program folder (Program_Name + "_firm.jpg"), or none.

#include "core_ui/form_base.h"

#include <QImage>
#include <QString>

class QFrame;
class QLabel;

// The credit line under the installer's company, shown while Settings.Program_Author is on.
inline constexpr const char *Program_Credit_Text = "by the Orvix software team";

// The stock picture of the About box (340 x 110), drawn by the program itself.
QImage About_Stock_Picture();

// The size a private-label picture is shown at: Firm_Width and Firm_Height of the settings where
// they are above 0, else the picture's own; then at most 410 x 110.
QSize About_Picture_Size(QSize picture, int firm_width, int firm_height);

class TForm_Software : public TForm_Base
{
public:
    explicit TForm_Software(QWidget *parent = nullptr);

    QFrame *Panel_Software = nullptr;
    QLabel *Image_Firm = nullptr;
    QLabel *Label_Name = nullptr;
    QLabel *Label_Version = nullptr;
    QLabel *Label_Date = nullptr;
    QLabel *Label_About = nullptr;

    // Picture of the stock or the private-label build, centred over the texts.
    void FormCreate();
    void FormShow();
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_Software *Form_Software;
