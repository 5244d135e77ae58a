#pragma once

#include <QMainWindow>

class QWidget;

// The program's main window. One instance (Form_Orvix) lives for the whole run; every
// subsystem reaches its controls by name through it.
class TForm_Orvix : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm_Orvix(QWidget *parent = nullptr);
    ~TForm_Orvix() override;

    // --- structure: root panel, indicator column, pages, menus, timers (form_orvix.cpp) ---
    QWidget *Panel_Orvix = nullptr;

    // --- start-up and shutdown (form_orvix_lifecycle.cpp) ---
};

extern TForm_Orvix *Form_Orvix;
