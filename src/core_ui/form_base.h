#pragma once

// Base of the program's secondary windows. Every window is created once at start-up and lives for
// the whole run; it is shown and hidden, never created again. Its object name is its class name
// without the leading "T" (TForm_Port -> "Form_Port"), so every subsystem reaches it by name.

#include <QString>
#include <QWidget>

class TForm_Base : public QWidget
{
public:
    // caption_key: the language key of the caption (its menu text); fixed_caption: a caption that
    // is never translated (service windows). Both empty: no caption of its own.
    TForm_Base(const QString &object_name, const QString &caption_key, const QString &fixed_caption = QString(),
               QWidget *parent = nullptr);

    QString Caption_Key;
    QString Fixed_Caption;
    // Set while the window is showing (set by showing, cleared by hiding or closing).
    bool Shown = false;

    // Caption from the current language (or the fixed caption).
    void Apply_Caption();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
