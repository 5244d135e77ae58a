/*
 * Routes user input on the gas-level controls to free handler functions through Qt signals, plus
 * an event filter for the mode label, which has no click signal of its own. The handlers receive
 * no control pointer; only the threshold bars pass a number.
 */
#include "config/gls_group_connect.h"

#include "config/gls_group.h"
#include "config/gls_group_controls.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/menu_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace {

// The mode label lies over the mode button and answers a click as the button does.
class Mode_Label_Click : public QObject
{
public:
    // The label owns the filter as its parent, so the filter is deleted with it.
    explicit Mode_Label_Click(QLabel *label) : QObject(label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            ::Button_CFG_GLS_SW_ModeClick();
            // Consumes the release, so it does not travel on to the label's parent.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Run once per group: a second run would make each signal call its handler twice. Using g as
// context drops the connections when it is destroyed.
void GLS_Group_Connect(GLS_Group_Controls &g)
{
    // k is captured by value because the slot runs after the loop ends; bar 3 reports 3.
    // valueChanged also fires when code moves a bar.
    for (int k = 1; k <= 5; ++k)
        QObject::connect(g.GLS_Bar(k), &QSlider::valueChanged, &g, [k] { ::TrackBar_CFG_GLS_PosChange(k); });
    // clicked ignores setChecked(), but fires for click(), so caption clicks arrive here too.
    QObject::connect(g.CheckBox_CFG_GLS_Invert_On, &QCheckBox::clicked, &g, [] { ::CheckBox_CFG_GLS_Invert_OnClick(); });
    QObject::connect(g.CheckBox_CFG_GLS_Low_On, &QCheckBox::clicked, &g, [] { ::CheckBox_CFG_GLS_Low_OnClick(); });
    QObject::connect(g.CheckBox_CFG_GLS_Sound_On, &QCheckBox::clicked, &g, [] { ::CheckBox_CFG_GLS_Sound_OnClick(); });
    QObject::connect(g.CheckBox_CFG_GLS_DIN_On, &QCheckBox::clicked, &g, [] { ::CheckBox_CFG_GLS_DIN_OnClick(); });
    QObject::connect(g.EditFloat_CFG_GLS_SW_Stand, &TSpinEditFloat::OnChange, &g, [] { ::EditFloat_CFG_GLS_SW_StandChange(); });
    QObject::connect(g.Button_CFG_GLS_SW_Clear, &QPushButton::clicked, &g, [] { ::Button_CFG_GLS_SW_ClearClick(); });
    QObject::connect(g.Button_CFG_GLS_SW_Stand, &QPushButton::clicked, &g, [] { ::Button_CFG_GLS_SW_StandClick(); });
    new Mode_Label_Click(g.Label_CFG_GLS_SW_Mode);
    QObject::connect(g.Button_CFG_GLS_SW_Mode, &QPushButton::clicked, &g, [] { ::Button_CFG_GLS_SW_ModeClick(); });
    QObject::connect(g.Button_CFG_GLS_CNP, &QPushButton::clicked, &g, [] { ::Button_CFG_GLS_CNPClick(); });
    QObject::connect(g.Button_CFG_GLS_Set, &QPushButton::clicked, &g, [] { ::Button_CFG_GLS_SetClick(); });
    // activated fires only on a user's choice, even of the same item, not on setCurrentIndex().
    QObject::connect(g.ComboBox_CFG_GLS_Type, &QComboBox::activated, &g, [] { ::ComboBox_CFG_GLS_TypeChange(); });
}
