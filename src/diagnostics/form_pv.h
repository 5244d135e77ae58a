#pragma once

// The ratio between the petrol injection time and the collector pressure, with the mean of the
// last twenty ratios. PV_Ratio_Model holds the ratios and makes the four texts; TForm_PV shows them.

#include "core_ui/form_base.h"

#include <QString>

#include <array>

class QLabel;

class PV_Ratio_Model
{
public:
    static constexpr int Capacity = 20;

    // The ratios held, newest first; Count of them are valid.
    std::array<float, Capacity> Ratios{};
    int Count = 0;
    QString Petrol_Text, Vacuum_Text, Current_Text, Average_Text;

    void Reset();
    // One status reply: petrol time in microseconds, collector pressure in hundredths of a bar.
    // A pressure of 0 gives no ratio: the ratios and the current and average texts stay.
    void Update(int petrol_us, int press_coll);
    float Average() const;
};

// petrol-time to vacuum ratio
class TForm_PV : public TForm_Base
{
public:
    explicit TForm_PV(QWidget *parent = nullptr);

    PV_Ratio_Model Model;
    bool Active = false;
    QLabel *Label_PV_Pet = nullptr, *Label_PV_Vac = nullptr, *Label_PV_Curr = nullptr, *Label_PV_Avr = nullptr;

    // PV_Ratio_Update: one status reply while the window is shown.
    void PV_Ratio_Update();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_PV *Form_PV;
