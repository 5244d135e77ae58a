#pragma once
// The designer's controls that are widgets of their own (the routines are in f1_view.h).

#include <QFrame>

class QToolButton;

// A horizontal up-down: a "<" and a ">" button side by side. Each click steps Position by one
// within Min..Max and reports the direction to the handler given at creation.
class F1_UpDown : public QFrame
{
public:
    using Handler = void (*)(bool right);
    F1_UpDown(QWidget *parent, const QString &name, Handler handler);

    int Min = 0;
    int Max = 32000;
    int Position = 16000;
    QToolButton *Left_Button = nullptr;
    QToolButton *Right_Button = nullptr;

    // A click of one arrow, as the mouse gives it.
    void Click(bool right);

private:
    Handler handler_ = nullptr;
};
