#pragma once

// The floating DIC window: one learned-map bar enlarged, the petrol bar while the controller is
// not in gas mode, else the gas bar. It exists while it is open and keeps its place and size in
// the settings (DIC_Display_T, _L, _W, _H); DIC_Display_On asks to open it again at start.

#include "core_ui/form_base.h"

class QLabel;

class TForm_DIC : public TForm_Base
{
public:
    explicit TForm_DIC(QWidget *parent = nullptr);

    QLabel *Image_DIC = nullptr;
    bool Gas = false;           // the bar shown
    bool First_Draw = true;     // the image is fitted to the window after the first drawing

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
extern TForm_DIC *Form_DIC;

// Opens the window for the petrol or the gas bar (creates it when there is none).
void DIC_Window_Open(bool gas);
// Draws a bar into the open window; a window showing the other bar is closed, switched and shown
// again.
void DIC_Window_Draw(bool gas, const QImage &bar);
