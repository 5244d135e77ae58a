#pragma once
// The support chat window: the chat list (coloured rows: date separators, times, text, spacers),
// the state line that blinks while a sent message waits for delivery, the typing field (Enter
// sends) and the button that clears the history after a confirmation.

#include "core_ui/form_base.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TForm_FTP_Messenger : public TForm_Base
{
public:
    explicit TForm_FTP_Messenger(QWidget *parent = nullptr);
    ~TForm_FTP_Messenger() override;

    QListWidget *Memo_FTP_Messenger = nullptr;
    QLabel *Label_FTP_Messenger = nullptr;
    QPlainTextEdit *Edit_FTP_Messenger = nullptr;
    QPushButton *Button_FTP_Messenger_Clr = nullptr;
    QTimer *Timer_NotReceived = nullptr;

    // Rebuilds the list from the messenger's chat and follows its state line.
    void Chat_Refresh();
    // The state line as the main window's Messenger item sets it on opening: it stands until the
    // messenger's state next changes.
    void Label_Set(const QString &text);
    void Blink_Start();
    void Blink_Stop();
    void Send_Typed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Label_Show(const QString &text);
    void Blink_Tick();
    void Blink_Phase(bool red);
};
extern TForm_FTP_Messenger *Form_FTP_Messenger;
