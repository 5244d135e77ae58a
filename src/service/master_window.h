#pragma once
// The master-mode window: the client's address (Enter applies it and starts the polls), the
// exchange's status, the switch that stops receiving from the client, and the polling delay.
// What it shows is worked out by Master_Status (viewer_windows.h); the window only shows it.

#include "core_ui/form_base.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TForm_Master : public TForm_Base
{
    Q_OBJECT
public:
    explicit TForm_Master(QWidget *parent = nullptr);

    QLineEdit *Edit_IP = nullptr;
    QLabel *Label_Status = nullptr;
    QPushButton *Button_Stop_Receiver = nullptr;
    QSpinBox *SpinEdit_Freq = nullptr;

    // Enter in Edit_IP: an address literal becomes the client's address and the polls start.
    bool Address_Apply();
public slots:
    void Status_Refresh();

protected:
    void showEvent(QShowEvent *event) override;
};
extern TForm_Master *Form_Master;
