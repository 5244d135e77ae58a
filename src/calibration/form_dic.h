#pragma once

// The floating DIC window: one learned-map bar enlarged, the petrol bar while the controller is
// not in gas mode, else the gas bar. Created at start-up like every window; it takes its place and
// size from the settings (DIC_Display_T, _L, _W, _H) when it opens and stores them when it closes.
// DIC_Display_On asks to open it again at the next bar drawing (set at shutdown while it is open).

#include "core_ui/form_base.h"

class QLabel;

class TForm_DIC : public TForm_Base
{
public:
    explicit TForm_DIC(QWidget *parent = nullptr);

    QLabel *Image_DIC = nullptr;
    bool Gas = false;           // the bar shown
    bool First_Draw = true;     // the image is fitted to the window after the first drawing

    // Size and place from the settings; centred over the main window when either place is negative.
    void Place_From_Settings();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
extern TForm_DIC *Form_DIC;

// Opens the window for the petrol or the gas bar.
void DIC_Window_Open(bool gas);
// Draws a bar into the open window; a window showing the other bar is closed, switched and shown
// again.
void DIC_Window_Draw(bool gas, const QImage &bar);
