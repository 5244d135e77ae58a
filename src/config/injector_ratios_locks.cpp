#include "config/injector_ratios_locks.h"

#include "config/cfg_page_controls.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

namespace {

std::int32_t *Ratio_Field(int n)
{
    switch ((n - 1) / 2) {
    case 0: return &Config_Object.Inject_Ratio_12;
    case 1: return &Config_Object.Inject_Ratio_34;
    case 2: return &Config_Object.Inject_Ratio_56;
    case 3: return &Config_Object.Inject_Ratio_78;
    default: return nullptr;
    }
}

QComboBox *Ratio_Combo(int n)
{
    CFG_Page_Controls *pages = CFG_Pages();
    return pages && n >= 1 && n <= 8 ? pages->CFG_GI_Ratio_Combo[std::size_t(n - 1)].data() : nullptr;
}

QCheckBox *Lock_Box(int n)
{
    CFG_Page_Controls *pages = CFG_Pages();
    return pages && n >= 1 && n <= 8 ? pages->CFG_GI_Block_Box[std::size_t(n - 1)].data() : nullptr;
}

int Ratio_Half(int n)
{
    const std::int32_t *field = Ratio_Field(n);
    if (!field)
        return 0;
    return n % 2 == 1 ? (*field & 0x0F) : ((*field >> 4) & 0x0F);
}

} // namespace

void GI_Ratio_Show(int n)
{
    QComboBox *combo = Ratio_Combo(n);
    if (!combo)
        return;
    const bool ready = CFG_Transfer.CFG_Controls_Ready;
    CFG_Transfer.CFG_Controls_Ready = false;
    const int index = combo->findText(QString::number(Ratio_Half(n)));
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(QString::number(Ratio_Half(n)));
    CFG_Transfer.CFG_Controls_Ready = ready;
}

void GI_Ratios_Show()
{
    const int n = std::min<int>(Config_Object.Inject_Num, 8);
    for (int c = 1; c <= n; ++c)
        GI_Ratio_Show(c);
}

void GI_Ratio_Store(int n)
{
    if (!CFG_Transfer.CFG_Controls_Ready)
        return;
    QComboBox *combo = Ratio_Combo(n);
    std::int32_t *field = Ratio_Field(n);
    if (!combo || !field)
        return;
    // A ratio no parameter of the level carries is not offered: it shows what is held.
    const quint8 param = Param_Of_Injector_Ratio(n);
    if (param == 0) {
        GI_Ratio_Show(n);
        return;
    }
    // A text that is not one of the box's items is refused: the stored value shows again.
    const QString text = combo->currentText();
    bool number = false;
    const int value = text.toInt(&number);
    if (!number || combo->findText(text) < 0 || value < 0 || value > 15) {
        GI_Ratio_Show(n);
        return;
    }
    if (n % 2 == 1)
        *field = (*field & ~0x0F) | value;
    else
        *field = (*field & ~0xF0) | (value << 4);
    CFG_Param_Changed(param);
}

void GI_Ratios_Enable()
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return;
    for (int n = 1; n <= 8; ++n) {
        const bool offered = FW_Level_72() && Param_Of_Injector_Ratio(n) != 0;
        if (QComboBox *combo = Ratio_Combo(n))
            combo->setEnabled(offered);
        if (QLabel *label = pages->CFG_GI_Ratio_Label[std::size_t(n - 1)].data())
            label->setEnabled(offered);
    }
}

void GI_Lock_Store(int n)
{
    if (!CFG_Transfer.CFG_Controls_Ready)
        return;
    QCheckBox *box = Lock_Box(n);
    if (!box || n < 1 || n > 8)
        return;
    std::int32_t lock = Config_Object.Gas_Injectors_Lock & 0xFF;
    if (box->isChecked())
        lock |= 1 << (n - 1);
    else
        lock &= ~(1 << (n - 1));
    // Never every injector locked at once: the lowest k bits all set for some k from the cylinder
    // count (at least 2) to 8 frees cylinder 1.
    for (int k = std::max<int>(Config_Object.Inject_Num, 2); k <= 8; ++k) {
        const std::int32_t mask = (1 << k) - 1;
        if ((lock & mask) == mask) {
            lock &= ~1;
            break;
        }
    }
    Config_Object.Gas_Injectors_Lock = lock;
    CFG_Param_Changed(Param_Of_Injector_Locks());
    GI_Lock_Show();
}

void GI_Lock_Show()
{
    const int n = std::min<int>(Config_Object.Inject_Num, 8);
    // A lock holds its cylinder's button off; a free cylinder's button is on only while the
    // column's gas buttons are (not on a window without a controller).
    const QPushButton *master = Form_Orvix ? Form_Orvix->Button_GEN_GI : nullptr;
    const bool column_on = !master || master->isEnabled();
    for (int c = 1; c <= n; ++c) {
        const bool locked = (Config_Object.Gas_Injectors_Lock >> (c - 1)) & 1;
        if (QCheckBox *box = Lock_Box(c))
            box->setChecked(locked);
        QPushButton *button = Form_Orvix ? Form_Orvix->GEN_GI_Button[std::size_t(c - 1)].data() : nullptr;
        if (button && !button->isChecked())
            button->setEnabled(!locked && column_on);
    }
}
