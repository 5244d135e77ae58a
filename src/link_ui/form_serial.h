#pragma once
// The controller serial-number window TForm_NUM (always on top): serial number, production date
// and running time from the 16-byte block of the controller's memory (link/serial_number.h).
// Opening it reads the block; the memory-block reply fills it. Created hidden with the other
// windows at start-up. Main thread only.

#include "core_ui/form_base.h"

class QFrame;
class QLabel;

class TForm_NUM : public TForm_Base
{
public:
    explicit TForm_NUM(QWidget *parent = nullptr);

    QFrame *Panel_NUM = nullptr;
    QLabel *Label_NUM_Serial = nullptr;
    QLabel *Label_NUM_Date = nullptr;
    QLabel *Label_NUM_Time = nullptr;
    QLabel *Label_NUM_Serial_Data = nullptr;
    QLabel *Label_NUM_Date_Data = nullptr;
    QLabel *Label_NUM_Time_Data = nullptr;

    // Font and texts: the caption and the three labels from the language.
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_NUM *Form_NUM;

// Opens the window: the block is read again and the window centred on the main window.
void NUM_Window_Show();
// The three value labels from the decoded texts. Nothing is shown while there is no serial number
// (no reply yet, or a controller without one), the running time neither.
void NUM_Show();
// The memory-block reply copied a serial-number block: decodes it, logs the serial number in the
// usage log and fills the window when it is showing.
void NUM_Block_Received();
