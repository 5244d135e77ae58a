#pragma once
// The message window TForm_MSG: a non-modal, stay-on-top window over the centre of the main
// window. Which message shows, its buttons, its countdown and what a button does are decided by
// core/msg.h (MSG_Show and friends); this window only lays the message out. The newest window is the
// one that Message_Window_Implementation reaches, so MSG_Show (callable from libraries without
// widgets) reaches it.
//
// Client area 405 x 205; the root panel Panel_MSG holds the text panel Panel_MSG_Txt (405 x 157)
// above the button panel Panel_MSG_Btn (405 x 49) with the countdown picture Image_MSG. A text that
// needs more room gets it: the window grows for it (Text_Fit). The text
// label, the countdown label and up to three buttons are made each time the window shows and freed
// when it closes. The check box CheckBox_MSG_Not_Show and its label stay hidden.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

struct MSG_Kind_Form;
class QCheckBox;
class QLabel;
class QPushButton;

class TForm_MSG : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_MSG(QWidget *parent = nullptr);
    ~TForm_MSG() override;

    // The window is centred on this one (the main window); without it on the screen.
    QPointer<QWidget> Main_Window;

    QWidget *Panel_MSG = nullptr;
    QWidget *Panel_MSG_Txt = nullptr;
    QWidget *Panel_MSG_Btn = nullptr;
    QLabel *Image_MSG = nullptr;
    QCheckBox *CheckBox_MSG_Not_Show = nullptr;
    QLabel *Label_MSG_Not_Show = nullptr;

    // Made per message (null while none shows).
    QLabel *Label_MSG_Text = nullptr;
    QLabel *Label_MSG_Countdown = nullptr;
    QPushButton *Buttons[3] = {nullptr, nullptr, nullptr};

    // Lays out and shows the current message (MSG_Kind); called through Message_Window.
    void Message_Show();
    // One countdown tick: the label text and the next spinner frame.
    void Countdown_Tick(const QString &text);
    // The message closed: frees the per-message controls and hides the window.
    void Message_Hide();
    // MSG_Buttons_Build: lays out the button row for the types (0: no button) and the picture.
    void Buttons_Build(int b1, int b2, int b3, int percent, int auto_ms);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The normal layout at `width`, the kind's buttons and texts made afresh, then the large or strip
    // layout.
    void Lay_Out(const MSG_Kind_Form &form, int width);
    // The text shows whole, a long path too: the window widens for a word that does not fit a line
    // (up to the work area; a word wider still breaks anywhere) and grows in height for the lines
    // (up to the work area; beyond it the text takes a smaller font). A text that fits changes nothing.
    void Text_Fit(const MSG_Kind_Form &form);
    void Button_Create(int slot, int type, int left, int width);
    void Free_Message_Controls();
    void Place_Window();
    int Spinner_Index = 0;
    bool Skinned() const;
};

extern TForm_MSG *Form_MSG;

class Message_Window_Interface;
// The message window as core/msg.h sees it: the newest TForm_MSG, or nothing while none exists.
Message_Window_Interface &Message_Window_Implementation();
