#pragma once
// The dashboard: the controller's learned correction map as a ring of 32 vacuum columns with its
// learning colours and dots, the vacuum and speed needles, the learning ranges, five arrows on the
// side scales and the idle-run (IR) and power (PW) blocks whose cells light up while a learning
// condition holds. Redrawn after every status reply while it is open; opened and closed by the
// calibration page's Button_CLB_DIC. It keeps its size in percent steps that fit the work area and
// shrinks back to its design size before it closes.

#include "core_ui/form_base.h"
#include "mainwindow/dic_map_model.h"

#include <QImage>
#include <QRect>

#include <vector>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

struct DIC_Map_State_Class
{
    bool Dashboard_Open = false;    // set on showing, cleared when closing starts
    bool Resize_Suppressed = false; // while the saved height is applied
    int Last_Width = DIC_Map_Design_Width;   // client size after the last fit
    int Last_Height = DIC_Map_Design_Height;
    double Ratio_W = 1.0, Ratio_H = 1.0;     // panel size / design panel size
    int Readout_Kind = DIC_Readout_None;     // what the pointer reads back (dic_map_model.h)
    int Hover_Column = 0;                    // 1..32 while the pointer is on a column
    bool Map_Blink_Phase = false;
    QImage Drawing;                          // the last drawing, design size
};
extern DIC_Map_State_Class DIC_Map_State;

// The IR or PW block: title, mode field, four condition cells (speed, vacuum, petrol, temperature),
// factor label and counter gauge.
struct DIC_Map_Block
{
    QLabel *Title = nullptr;
    QLabel *Mode = nullptr;
    QLabel *Cells[4] = {};
    QLabel *Factor = nullptr;
    QProgressBar *Gauge = nullptr;
};

class TForm_DIC_MAP : public TForm_Base
{
public:
    explicit TForm_DIC_MAP(QWidget *parent = nullptr);

    QFrame *Panel_DIC_MAP = nullptr;   // the background picture, double-buffered
    QLabel *Image_DIC_Map = nullptr;   // the drawing, transparent over the background
    QLabel *Image_DIC_TempVap = nullptr, *Image_DIC_TempGas = nullptr, *Image_DIC_PressDiff = nullptr;
    QLabel *Image_DIC_Petrol = nullptr, *Image_DIC_Gas = nullptr;
    QLabel *Label_DIC_RPM = nullptr;
    QLabel *Label_DIC_IR = nullptr, *Label_DIC_IR_Mode = nullptr, *Label_DIC_IR_Factor = nullptr;
    QLabel *Label_DIC_PW = nullptr, *Label_DIC_PW_Mode = nullptr, *Label_DIC_PW_Factor = nullptr;
    QLabel *Label_DIC_Curr = nullptr;  // the pointer's readout
    QProgressBar *sGauge_DIC_IR = nullptr, *sGauge_DIC_PW = nullptr;
    DIC_Map_Block IR, PW;
    QTimer *Timer_DIC_Resize = nullptr;

    void FormShow();
    void FormActivate();
    // Close handler: true when the window may close now.
    bool FormCloseQuery();
    void Timer_DIC_ResizeTimer();
    // Pointer over the drawing (design-independent window pixels of Image_DIC_Map) or over an arrow.
    void Image_DIC_MapMouseMove(const QPoint &at);
    void Arrow_MouseMove(QLabel *arrow, const QPoint &at);
    // Every control at its design place times the current ratios.
    void Controls_Scale();
    // Design sizes of the window's client and of the panel.
    static QSize Design_Client_Size() { return {DIC_Map_Design_Width, DIC_Map_Design_Height}; }

    // A control's design place and font size (pixels, 0 none), scaled by Controls_Scale.
    struct Design_Place
    {
        QWidget *Control;
        QRect Place;
        int Font_Pixels;
    };

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<Design_Place> Design_Places;
    QImage Background_;
    QImage Arrow_Left_, Arrow_Right_;
};
extern TForm_DIC_MAP *Form_DIC_MAP;

// Computes the geometry and places the five arrows at their design places, all visible (on showing).
void DIC_Map_Geometry();
// Colours the condition cells, lights the blocks whose four cells hold, shows the factor labels and
// gauges as the configuration says and refreshes a shown readout.
void DIC_Map_Update_Conditions();
// While the window is open: the conditions, the drawing, the arrows, the speed and the factors.
void DIC_Map_Redraw();
// The inputs of the conditions and of the drawing from the live values, the configuration and the
// learned map.
DIC_Map_Condition_Input DIC_Map_Condition_Input_Now();
DIC_Map_Draw_Input DIC_Map_Draw_Input_Now();
// The readout text of a kind for a column (1..32), empty when there is nothing to read.
QString DIC_Map_Readout_Text(int kind, int column);

// Button_CLB_DIC: down shows the dashboard, up closes it.
void DIC_Map_Button_Click();
// Deferred UI action 13: Button_CLB_DIC down as Settings.Dashboard_On says, then its click.
void DIC_Map_Open_As_Set();
