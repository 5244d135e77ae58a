#include "link_ui/live_refresh.h"

#include "link/codec.h"
#include "link/config_class.h"
#include "link/link_hooks.h"
#include "link/live_data.h"
#include "mainwindow/form_orvix.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

void set_text(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

} // namespace

void Main_Indicators_Show(TForm_Orvix *form)
{
    if (!form)
        return;
    set_text(form->Data_GEN_RPM, QString::number(Live_RPM));
    set_text(form->Data_GEN_GI, DATA_Text_Ms_From_Us(Live_Gas_Avg));
    set_text(form->Data_GEN_PI, DATA_Text_Ms_From_Us(Live_Petrol_Avg));
    set_text(form->Data_GEN_PVap, DATA_Text_Hundredths(Live_Press_Vap));
    set_text(form->Data_GEN_PColl, DATA_Text_Hundredths(Live_Press_Coll));
    set_text(form->Data_GEN_PDiff, DATA_Text_Hundredths(Live_Press_Diff));
    set_text(form->Data_GEN_TVap, DATA_Text_Tenths(Live_Temp[1]));
    set_text(form->Data_GEN_TGas, DATA_Text_Tenths(Live_Temp[2]));
    set_text(form->Data_GEN_TIn, DATA_Text_Tenths(Live_Temp[3]));
    set_text(form->Data_GEN_Power, DATA_Text_Hundredths(Live_Power));
    if (Config_Object.Liambda_Sensor) {
        const QString &type = Config_Object.Liambda_Type;
        const bool wide_band = !type.isEmpty() && (type == LS_Type_Names.value(4) || type == LS_Type_Names.value(5));
        set_text(form->Data_GEN_LS, wide_band ? DATA_Text_Signed_Percent(quint8(std::clamp(Live_Lambda_Percent, 0, 255)))
                                              : DATA_Text_Hundredths(Live_Lambda));
    }
}

void Live_Refresh_Install(TForm_Orvix *form)
{
    QPointer<TForm_Orvix> window(form);
    Link_Hooks.Main_Indicators_Show.Add([window] { Main_Indicators_Show(window.data()); });
}
