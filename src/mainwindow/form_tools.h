#pragma once
// The tool window: a small stay-on-top palette with the interactive-view switch, the classic /
// extended view button and, while changes are sent by hand, the configuration transmit and receive
// buttons. It opens where it was last closed (GEN_Tools_Pos_X, GEN_Tools_Pos_Y), or beside a
// maximised main window at the right edge of the screen; where no place was stored, just outside
// the main window's right edge under its menu bar, or, with no room there, at the work area's right
// edge. It never opens over the main window's menu bar.

#include "core_ui/form_base.h"

#include <QPoint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRect;

// True while the tool window is shown.
extern bool Tools_Window_Open;

class TForm_Tools : public TForm_Base
{
public:
    explicit TForm_Tools(QWidget *parent = nullptr);

    QFrame *Panel_Tools = nullptr;
    QCheckBox *CheckBox_TLS_Interactive = nullptr;
    QLabel *Label_TLS_Interactive = nullptr;
    QPushButton *Button_TLS_Full_Screen = nullptr; // toggle
    QPushButton *Button_TLS_Transmit = nullptr;
    QPushButton *Button_TLS_Receive = nullptr;

    void FormShow();
    void FormActivate();
    void FormClose();
    void CheckBox_TLS_InteractiveClick();
    void Label_TLS_InteractiveClick();
    void Button_TLS_Full_ScreenClick();
    void Button_TLS_TransmitClick();
    void Button_TLS_ReceiveClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
extern TForm_Tools *Form_Tools;

// While the window is open: the check box shows the interactive view's switch (Settings.F1_Design,
// or the given state).
void TLS_Interactive_Sync();
void TLS_Interactive_Show(bool f1_design);
// While the window is open: the extended button shows GEN_Extended and names the view it switches to.
void TLS_Extended_Caption();
// While the window is open: the controls placed, the transmit and receive buttons shown only while
// Send_Immediately is off, the window sized to its panel.
void TLS_Arrange();
// Shows the window at its place (Tools_Window_Place).
void Tools_Window_Show();
// Where the window shows: as Tools_Frame_Place puts its frame beside the main window, maximised or
// not. The same settings give the same place, whether the window shows before or after the main
// window's first scaling.
QPoint Tools_Window_Place();
// Where the frame (of size `frame`) of the window stands beside the main window (its frame
// `main_frame`, whose caption and menu bar are the `bar` pixels at its top) on the work area:
// - maximised: at the right edge of the work area, `bar` below its top (as Tools_Window_Dock puts it);
// - at the stored corner, where one was stored;
// - with none stored ((0, 0), the default): just outside the main window's right edge, top under
//   its menu bar, where the work area has room for it; without room, at the work area's right edge;
//   kept on the work area.
// Never over a normal main window's caption and menu bar: a place there goes down right under them.
QPoint Tools_Frame_Place(QPoint stored, QSize frame, const QRect &main_frame, int bar, const QRect &work_area,
                         bool maximised);
// With a maximised main window: the window at the right edge of the work area, `top` below its top.
void Tools_Window_Dock(const QRect &work_area, int top);
