#pragma once

// A private copy of a program folder for the lifetime of the object, for tests that start the
// program: the program writes into its folder (the folders it makes at start, its logs, the
// passwords it remembers), and the build's folder stays as the build made it. Executable files (the
// program and its modules) are linked, the rest is copied. The copy lies in a folder named as the
// one that holds the original, so that the program's data folder, named after that folder, is the
// same for both.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

class Program_Folder_Copy
{
public:
    explicit Program_Folder_Copy(const QString &original)
    {
        const QFileInfo source(original);
        if (!dir_.isValid() || !source.isDir())
            return;
        path_ = dir_.path() + QLatin1Char('/') + source.absoluteDir().dirName() + QLatin1Char('/') + source.fileName();
        valid_ = QDir().mkpath(path_) && Copy(source.absoluteFilePath(), path_);
    }
    Program_Folder_Copy(const Program_Folder_Copy &) = delete;
    Program_Folder_Copy &operator=(const Program_Folder_Copy &) = delete;

    bool isValid() const { return valid_; }
    QString path() const { return path_; }

private:
    static bool Copy(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString target = to + entry.absoluteFilePath().mid(from.size());
            bool done;
            if (entry.isDir() && !entry.isSymLink())
                done = QDir().mkpath(target);
            else if (entry.isExecutable() || entry.isSymLink())
                done = QFile::link(entry.absoluteFilePath(), target);
            else
                done = QFile::copy(entry.absoluteFilePath(), target);
            if (!done)
                return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    QString path_;
    bool valid_ = false;
};
