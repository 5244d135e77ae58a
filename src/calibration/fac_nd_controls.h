#pragma once

// Configuration page 9, numeric view: the correction factors by differential pressure, gas
// temperature, supply voltage and turbo, each with its support, on their own panel
// Panel_CFG_Fac_Numeric that the page's numeric/diagram switch shows and hides. The page object
// holds the controls as members named as the controls; it lives on its panel, so it goes with the
// main window that holds the page.

#include <QObject>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TForm_Orvix;
class TSpinEditFloat;

class FAC_ND_Controls : public QObject
{
    Q_OBJECT
public:
    // Creates the controls on f.Panel_CFG_Fac (which must exist), at design geometry.
    explicit FAC_ND_Controls(TForm_Orvix &f);

    QFrame *Panel_CFG_Fac_Numeric = nullptr;
    QLabel *Label_CFG_Fac_ND_Smaller = nullptr, *Label_CFG_Fac_ND_Bigger = nullptr, *Label_CFG_Fac_ND_Support = nullptr;
    QGroupBox *GroupBox_CFG_Fac_ND_DiffPress = nullptr, *GroupBox_CFG_Fac_ND_TempGas = nullptr;
    QGroupBox *GroupBox_CFG_Fac_ND_Power = nullptr, *GroupBox_CFG_Fac_ND_Turbo = nullptr;
    TSpinEditFloat *EditFloat_CFG_Fac_ND_DiffPressS = nullptr, *EditFloat_CFG_Fac_ND_DiffPressB = nullptr;
    TSpinEditFloat *EditFloat_CFG_Fac_ND_DiffPressSupp = nullptr;
    TSpinEditFloat *EditFloat_CFG_Fac_ND_TempGasS = nullptr, *EditFloat_CFG_Fac_ND_TempGasB = nullptr;
    TSpinEditFloat *EditFloat_CFG_Fac_ND_TempGasSupp = nullptr;
    TSpinEditFloat *EditFloat_CFG_Fac_ND_Power = nullptr, *EditFloat_CFG_Fac_ND_PowerSupp = nullptr;
    TSpinEditFloat *EditFloat_CFG_Fac_ND_Turbo = nullptr;
    // Value labels (hint areas of the factor edits) and the support units.
    QLabel *Label_CFG_Fac_ND_DiffPressS = nullptr, *Label_CFG_Fac_ND_DiffPressB = nullptr;
    QLabel *Label_CFG_Fac_ND_TempGasS = nullptr, *Label_CFG_Fac_ND_TempGasB = nullptr;
    QLabel *Label_CFG_Fac_ND_Power = nullptr, *Label_CFG_Fac_ND_Turbo = nullptr;
    QLabel *Label_CFG_Fac_ND_DiffPressSupp = nullptr, *Label_CFG_Fac_ND_TempGasSupp = nullptr;
    QLabel *Label_CFG_Fac_ND_PowerSupp = nullptr;
    QPushButton *Button_CFG_Fac_Clear = nullptr;
};

// The numeric view of the main window now open (Form_Orvix); nullptr when there is none or its
// page was made without this view.
FAC_ND_Controls *FAC_ND_Page();

// Registers the builder of the numeric view with the main window, which calls it while it creates
// page 9. Done at start-up, before the window is made.
void FAC_ND_Page_Register();
