#pragma once
// Pictures from files a user or a folder names: read only from a regular file, never waiting on a
// named pipe or a device standing in its place (File_Open_Regular, core/file_routines.h). The
// format is found from the file's content.

#include <QImage>
#include <QPixmap>
#include <QString>

// The file's picture; a null picture when it is no regular file or holds no picture.
QImage Picture_File_Read(const QString &path);
QPixmap Picture_File_Pixmap(const QString &path);
