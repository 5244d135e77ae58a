#pragma once

// The controller's temperature-correction list: 24 rows of gas temperature, P/V byte and idle-run
// correction, read with command 205 ("Refresh") or 204 (read and clear, "Clear").

#include "core_ui/form_base.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFrame;
class QListWidget;
class QPushButton;

constexpr int MAP_Temper_Rows = 24;

// The idle-run correction of one byte in hundredths of a millisecond: 0 and 255 are 128 (none);
// steps of 8 us, truncated to 10 us.
int MAP_Temper_Idle_Hundredths(quint8 byte);
// Row i (1 .. 24) from the gas temperature in tenths of a degree and the row's two bytes.
QString MAP_Temper_Line(qint32 temp_tenths, quint8 pv, quint8 idle);
// The 24 rows of a reply's data bytes (bytes 0 .. 23 P/V, 32 .. 55 idle run; missing bytes read
// as 0); temperature(raw) gives the gas temperature in tenths of a degree.
QStringList MAP_Temper_Lines(const QByteArray &data, const std::function<qint32(int raw)> &temperature);

// temperature-correction list
class TForm_MAP_Temper : public TForm_Base
{
public:
    explicit TForm_MAP_Temper(QWidget *parent = nullptr);

    QFrame *Panel_MAP_Temper = nullptr;
    QListWidget *ListBox_MapT = nullptr;
    QCheckBox *CheckBox_MapT_Refresh = nullptr;
    QPushButton *Button_MapT_Clear = nullptr, *Button_MapT_Refresh = nullptr;

    // MAP_Temper_List_Fill: the list from the reply held by the link.
    void MAP_Temper_List_Fill();
    void Button_MapT_RefreshClick(); // queues action code 48 while a controller is connected
    void Button_MapT_ClearClick();   // queues action code 47 while a controller is connected

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_MAP_Temper *Form_MAP_Temper;
