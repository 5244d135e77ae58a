#pragma once
// The program's modal questions and messages (a warning, a Yes/No question), made and shown here
// alone, so that each stands above every other window of the program: a box belongs to the window
// it stands over (the program's modal or active window, else the main window), stays on top itself
// (as the chat, password and tool windows do, which would cover it otherwise), comes to the front
// and takes the keyboard when it shows, stands centred on its owner frame on frame, and is as wide
// as its text and its buttons.

#include <QMessageBox>
#include <QString>

class QWidget;

// A box not shown yet: icon, title, text and buttons, named `name`; `default_button` takes Enter.
// Its owner is `owner`, or Modal_Owner() when none is given; the caller deletes it (or sets it to delete on close) and shows it
// (exec, open or, for a message that need not wait, show). A box the caller has moved before it
// shows keeps that place; any other is centred on its owner.
QMessageBox *Modal_Box_Make(QMessageBox::Icon icon, const QString &title, const QString &text,
                            QMessageBox::StandardButtons buttons, const QString &name,
                            QMessageBox::StandardButton default_button = QMessageBox::NoButton,
                            QWidget *owner = nullptr);
// A question with Yes and No (the default one takes Enter): true for Yes.
bool Modal_Ask(const QString &title, const QString &text, const QString &name,
               QMessageBox::StandardButton default_button = QMessageBox::No,
               QMessageBox::Icon icon = QMessageBox::Warning);
// A message with OK, waited for.
void Modal_Tell(const QString &title, const QString &text, const QString &name,
                QMessageBox::Icon icon = QMessageBox::Warning);
// A message with OK that nothing waits for: the caller goes on at once. Shown now over the main
// window, or, while the program starts and the main window has not shown yet, as soon as it shows.
// It holds nothing back (no loop of its own) and closes itself; deleted on closing.
void Modal_Tell_Later(const QString &title, const QString &text, const QString &name,
                      QMessageBox::Icon icon = QMessageBox::Warning);
// The window a box stands over: the program's modal window, else its active window, else the main
// window (null without any).
QWidget *Modal_Owner();
