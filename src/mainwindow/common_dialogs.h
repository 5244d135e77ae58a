#pragma once
// The common dialogs of the main window: file open and save, font and colour. Each object keeps
// its settings between runs of the dialog like the designed components did, and Execute shows the
// dialog modally; the timers and the serial events keep running while it is open.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

class TFileDialog : public QObject
{
    Q_OBJECT
public:
    enum Kind { Open, Save };
    TFileDialog(QObject *owner, const QString &name, Kind kind, const QString &filter,
                const QString &default_ext);

    Kind Dialog_Kind;
    // Descriptions and masks separated by "|": "configuration files (*.cfg)|*.cfg".
    QString Filter;
    QString DefaultExt; // without the dot; added to a typed name that has no extension
    QString InitialDir;
    QString FileName;   // the chosen file after Execute returned true
    QString Title;
    bool OverwritePrompt = false; // save: ask before replacing a file
    bool CreatePrompt = false;    // ask before creating a file that does not exist
    bool PathMustExist = false;
    bool NoNetworkButton = false;
    // Folders of these names (letter case ignored) are left out of the listing; they stay on the disk
    // as they are.
    QStringList Hidden_Folders;

    // The filter in the form QFileDialog takes ("desc (mask);;desc (mask)"). A description that
    // ends in its own mask in parentheses stands as it is; any other gets the mask appended, so a
    // description that ends in other parentheses keeps its mask.
    QStringList Qt_Filters() const;
    // FileName with DefaultExt appended when it has no extension.
    QString With_Default_Ext(const QString &file_name) const;
    // Shows the dialog; true with FileName set when a file was chosen.
    bool Execute(QWidget *parent);
};

class TFontDialog : public QObject
{
    Q_OBJECT
public:
    TFontDialog(QObject *owner, const QString &name);
    QFont Font;
    QColor Color = Qt::black;
    bool Execute(QWidget *parent);
};

class TColorDialog : public QObject
{
    Q_OBJECT
public:
    TColorDialog(QObject *owner, const QString &name);
    QColor Color = Qt::black;
    bool Execute(QWidget *parent);
};
