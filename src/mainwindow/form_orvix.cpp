#include "mainwindow/form_orvix.h"

#include <QWidget>

TForm_Orvix *Form_Orvix = nullptr;

TForm_Orvix::TForm_Orvix(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("Form_Orvix");
    Panel_Orvix = new QWidget(this);
    Panel_Orvix->setObjectName("Panel_Orvix");
    setCentralWidget(Panel_Orvix);
}

TForm_Orvix::~TForm_Orvix() = default;
