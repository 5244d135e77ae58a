#pragma once
// The sound alert settings window: the 24 events with their switches, the master switch, the
// file of the selected event, the editor of its parameter, a play button, the factory values and
// the queued events. Created once at start-up; the state it edits lives in sound_alerts.h and
// works whether or not the window is shown.

#include "core_ui/form_base.h"

#include <QSpinBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

// The up-down of a parameter with its edit: steps in the parameter's units, shows the value
// divided by Divider with Decimals decimals.
class TUpDown_Param : public QSpinBox
{
public:
    explicit TUpDown_Param(QWidget *parent = nullptr);
    int Divider = 1;
    int Decimals = 0;
    QLineEdit *Edit() const { return lineEdit(); }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
};

class TForm_Sound : public TForm_Base
{
public:
    explicit TForm_Sound(QWidget *parent = nullptr);

    QLabel *Label_Sound_Events = nullptr;
    QListWidget *CheckListBox_Sound = nullptr;
    QCheckBox *CheckBox_Sound = nullptr;
    QLabel *Label_Sound_ON = nullptr;
    QPushButton *Button_Play = nullptr;
    QPushButton *Button_Default = nullptr;
    QLabel *Label_Sound_File = nullptr;
    QLabel *Label_AddParam = nullptr;
    TUpDown_Param *UpDown_AddParam = nullptr;
    QLineEdit *Edit_AddParam = nullptr;
    QLabel *Label_Evets_msg = nullptr;
    // The model's timers, shown here as the window's own.
    QTimer *Timer_Sound = nullptr;
    QTimer *Timer_Sound_Lambda = nullptr;

    // Texts from the language tables.
    void Translate();
    // The list's ticks and the master switch from the state.
    void Refresh();
    // The selected event (-1 when none).
    int Selected_Event() const;

    // Handlers.
    void FormShow();
    void CheckListBox_SoundClick();
    void CheckListBox_SoundClickCheck(QListWidgetItem *item);
    void UpDown_AddParamChanging(int value);
    void Button_PlayClick();
    void Button_DefaultClick();
    void CheckBox_SoundClick();
    void Label_Sound_ONClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Editor_Hide();
    bool filling_ = false;
};
extern TForm_Sound *Form_Sound;
