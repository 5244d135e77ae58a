// "To count" (Button_CLB_CountMap): a curve proposed from the learned map's cell pairs, drawn over
// the curve, and on the user's word taken as the curve and sent. The numbers are clb_model.cpp's;
// this unit asks the questions. The questions do not block: the poll and the live display go on
// behind them.

#include "calibration/clb_page.h"
#include "calibration/clb_page_controls.h"

#include "calibration/clb_model.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/link_engine.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/modal_box.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

// CLB_Map_Msg_Place: centred over the calibration page's width, at the page's height.
void Msg_Place(QMessageBox *box)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Panel_CLB)
        return;
    const QFont font = CLB_Diagram_Page().Button_CLB_CountMap ? CLB_Diagram_Page().Button_CLB_CountMap->font() : box->font();
    const int text_w = QFontMetrics(font).horizontalAdvance(box->text());
    int left = f->Panel_CLB->x() + (f->Panel_CLB->width() - text_w - 65) / 2;
    int top = f->Panel_CLB->height();
    if (!Settings.Full_Screen) {
        left += f->x();
        top += f->y();
    }
    box->move(std::max(left, 0), std::max(top, 0));
}

QMessageBox *Ask(const char *key, bool question)
{
    QMessageBox *box = Modal_Box_Make(question ? QMessageBox::Question : QMessageBox::Warning, QString(),
                                      LNG_Text_English_Menu(QLatin1String(key)), QMessageBox::NoButton,
                                      QStringLiteral("CLB_Map_Msg"), QMessageBox::NoButton, Form_Orvix);
    box->setProperty("Message_Key", QLatin1String(key));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // It belongs to the window the modal box routines choose (a stay-on-top window while one is
    // open), so it holds back the whole program, as its other questions do, rather than its owner
    // alone; shown without a loop of its own.
    box->setWindowModality(Qt::ApplicationModal);
    if (question) {
        box->addButton(LNG_Text(QStringLiteral("Error_Yes")), QMessageBox::YesRole)->setObjectName(QStringLiteral("Yes"));
        box->addButton(LNG_Text(QStringLiteral("Error_No")), QMessageBox::NoRole)->setObjectName(QStringLiteral("No"));
    } else {
        box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole)->setObjectName(QStringLiteral("OK"));
    }
    Msg_Place(box);
    return box;
}

void On_Answer(QMessageBox *box, std::function<void(bool)> then)
{
    QObject::connect(box, &QMessageBox::finished, box, [box, then = std::move(then)](int) {
        const QAbstractButton *clicked = box->clickedButton();
        then(clicked && box->buttonRole(const_cast<QAbstractButton *>(clicked)) == QMessageBox::YesRole);
    });
    box->show();
}

void Proposed_Drop()
{
    CLB().Proposed.Clear();
    CLB_Page_Diagram_Draw();
}

} // namespace

void CLB_Page_Map_Count()
{
    // The maps are read again for the next count.
    if (Link_Connected)
        Action_Queue_Add(28);
    CLB_Model &m = CLB();
    const CLB_Map_Count_Sums sums = CLB_Map_Count_Calc(m, Decoders.CLB_Map_Gas, Decoders.CLB_Map_Petrol,
                                                       std::clamp(Decoders.CLB_Map_Cells, 0, 32));
    if (sums.Counted == 0) {
        Ask(sums.Pairs == 0 || sums.Passed > 0 ? "Error_MAP_Ctrl_No_Pair" : "Error_MAP_Ctrl_No_Calc", false)->show();
        return;
    }
    On_Answer(Ask("Error_MAP_Ctrl", true), [sums](bool yes) {
        if (!yes)
            return;
        CLB_Model &m = CLB();
        m.Env.Idle_Run_Checked = CLB_Diagram_Page().CheckBox_CLB_IdleRun && CLB_Diagram_Page().CheckBox_CLB_IdleRun->isChecked();
        CLB_Map_Count_Apply(m, sums, Config_Object.Inject_Range);
        CLB_Page_Diagram_Draw();
        On_Answer(Ask("Error_MAP_Ctrl_Transmit", true), [](bool send) {
            CLB_Model &m = CLB();
            if (send && m.Proposed.Present()) {
                m.Points.Petrol = m.Proposed.Petrol;
                m.Points.Gas = m.Proposed.Gas;
                m.Points.Saved_Gas = m.Points.Gas;
                m.Diagram.Last_Point_On_Right = m.Points.Petrol[8] >= CLB_Petrol_Limit;
                if (Link_Connected)
                    Action_Queue_Add(29);
            }
            Proposed_Drop();
        });
    });
}
