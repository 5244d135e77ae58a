/*
 * Keeps the frequency arrows, the text beside them and the stored duty cycle in step with the
 * injectors' period. A change of the arrows stores the period, rewrites the text, works out the
 * raw duty again from the percent on the page, and then reports parameter 73 and repaints. The
 * other direction, from a period to the controls, runs with the arrows' signal blocked so that it
 * does not start that chain.
 */
#include "config/cfg_imp_freq.h"
#include "link/wire_format.h"

#include "config/cfg_control_ops.h"
#include "config/cfg_control_table.h"
#include "config/cfg_handlers.h"
#include "config/cfg_highlight.h"
#include "config/cfg_page_controls.h"
#include "config/config_types.h"
#include "link/cfg_default_values.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The arrow keys in the frequency text run the arrows' change again (and repaint).
class ImpFreq_Keys : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down)
                UpDown_CFG_GI_ImpFreqChange();
        }
        // The key is not consumed, so the text still handles it in its own way.
        return false;
    }
};

} // namespace

void UpDown_CFG_GI_ImpFreqConnect(CFG_Page_Controls &f)
{
    if (f.UpDown_CFG_GI_ImpFreq)
        QObject::connect(f.UpDown_CFG_GI_ImpFreq, &QScrollBar::valueChanged, f.UpDown_CFG_GI_ImpFreq,
                         [] { UpDown_CFG_GI_ImpFreqChange(); });
    if (f.Edit_CFG_GI_ImpFreq) {
        // The filter has the edit as its parent and is deleted with it.
        f.Edit_CFG_GI_ImpFreq->installEventFilter(new ImpFreq_Keys(f.Edit_CFG_GI_ImpFreq));
        CFG_Over_Label(f.Label_CFG_GI_ImpPWM, {f.Edit_CFG_GI_ImpFreq});
    }
}

void CFG_Inject_Duty_Store(qint32 percent)
{
    Config_Class &c = Config_Object;
    const Config_Class read = Param_Values_As_Read({73, 74});
    // Several raw duties can read as the same percent. With the period unchanged, the duty read is
    // therefore tried first, so that setting a percent back gives the exact value read and not a
    // recomputed neighbour.
    if (Params_Read({73, 74}) && read.Inject_Period == c.Inject_Period) {
        const qint32 duty = c.Inject_Duty;
        // The percent is worked out from Config_Object, so the candidate has to be put in place to
        // be tested; the duty held before returns below if it does not match.
        c.Inject_Duty = read.Inject_Duty;
        if (DATA_Inject_Duty_Percent() == percent)
            return;
        c.Inject_Duty = duty;
    }
    DATA_Inject_Duty_Store(percent);
    // Within what parameter 73's word carries (four times the duty on the small family): a longer
    // duty goes as the longest the word holds, and the edit shows the percent that reads as.
    const qint32 most = FW_Ident.FW_Byte_Order_Flag ? 0xFFFF : 0xFFFF / 4 * 4;
    // Integer division makes the small family's limit 65535 / 4 * 4 = 16383 * 4 = 65532, the
    // largest multiple of four that fits 16 bits; with the flag set it is 65535.
    if (c.Inject_Duty > most)
        c.Inject_Duty = most;
    if (DATA_Inject_Duty_Percent() != percent)
        CFG_Field_Show(&Config_Class::Inject_Duty);
}

void UpDown_CFG_GI_ImpFreqChange()
{
    CFG_Page_Controls *f = CFG_Pages();
    if (!f || !f->UpDown_CFG_GI_ImpFreq)
        return;
    // The period goes in first, because the duty stored further down is computed for the period
    // held in Config_Object.
    Config_Object.Inject_Period = f->UpDown_CFG_GI_ImpFreq->value();
    if (f->Edit_CFG_GI_ImpFreq)
        f->Edit_CFG_GI_ImpFreq->setText(DATA_Inject_Freq_Text(Config_Object.Inject_Period));
    // The duty cycle is a percentage of the period: its raw value follows the new period.
    const CFG_Control_Row *duty = CFG_Control_Row_Of(&Config_Class::Inject_Duty);
    CFG_Inject_Duty_Store(duty ? CFG_Row_Control_Value(*duty) : 0);
    CFG_Param_Changed(73);
    CFG_Defaults_Highlight();
}

void UpDown_CFG_GI_ImpFreqShow(qint32 period)
{
    CFG_Page_Controls *f = CFG_Pages();
    if (!f)
        return;
    if (QScrollBar *arrows = f->UpDown_CFG_GI_ImpFreq) {
        arrows->setSingleStep(FW_Ident.FW_Byte_Order_Flag ? 10 : 1);
        // Without the blocker, setValue would emit valueChanged, and merely showing a period would
        // store it and report parameter 73.
        const QSignalBlocker quiet(arrows);
        arrows->setValue(period);
    }
    if (f->Edit_CFG_GI_ImpFreq)
        f->Edit_CFG_GI_ImpFreq->setText(DATA_Inject_Freq_Text(period));
}

void UpDown_CFG_GI_ImpFreqEnable(bool on)
{
    if (CFG_Page_Controls *f = CFG_Pages())
        CFG_Enable_List({f->Label_CFG_GI_ImpFreq, f->Edit_CFG_GI_ImpFreq, f->UpDown_CFG_GI_ImpFreq}, on);
}

void UpDown_CFG_GI_ImpFreqFollow(bool on)
{
    CFG_Page_Controls *f = CFG_Pages();
    // Only the arrows follow here; the text and the caption keep the state
    // UpDown_CFG_GI_ImpFreqEnable gave them.
    if (f && f->UpDown_CFG_GI_ImpFreq && Injector_Type_Free())
        f->UpDown_CFG_GI_ImpFreq->setEnabled(on);
}

QList<LNG_Text_Pair> UpDown_CFG_GI_ImpFreqHints()
{
    const QString key = QStringLiteral("Inject_Period_Hint");
    return {{QStringLiteral("Label_CFG_GI_ImpFreq"), key}, {QStringLiteral("UpDown_CFG_GI_ImpFreq"), key}};
}
