#pragma once
// The warnings the program writes to the error output while an object of this class lives, in the
// order they came; the handler before it is put back at its end.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Warnings_Capture
{
public:
    Warnings_Capture() : previous_(qInstallMessageHandler(&Handle)) { Lines().clear(); }
    ~Warnings_Capture() { qInstallMessageHandler(previous_); }
    Warnings_Capture(const Warnings_Capture &) = delete;
    Warnings_Capture &operator=(const Warnings_Capture &) = delete;
    QStringList &Warnings() const { return Lines(); }

private:
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }
    static void Handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            Lines() << text;
    }
    QtMessageHandler previous_;
};
