#pragma once
// The pictures of the stock interactive-view designs, drawn from code: a background of the
// installation per cylinder count and one picture per part (tank, vaporizer, filter, injector
// rail, controller, sensors, switch, pipes), all in one flat technical look on the view's light
// panel colour. They are written as JPEG files into the program folder's Config_F1 folder at
// build time (tools/make-design-art).

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace design_art {

struct Picture
{
    QString Name;   // file name in the picture folder
    QSize Size;     // pixels
};

// Every picture the tool writes, in writing order.
const std::vector<Picture> &Pictures();
// The picture of that name drawn at its size; a null image for an unknown name.
QImage Draw(const QString &name);
// Writes every picture into folder (made when missing) as JPEG, each file replaced atomically.
// False with the reason in error when the folder cannot be made or a file not written.
bool Write_Pictures(const QString &folder, QString *error = nullptr);
constexpr int Jpeg_Quality = 92;

// Writes the stock design files (F1_Design_.ini, F1_Design_KA.ini, ...) into folder.
bool Write_Designs(const QString &folder, QString *error = nullptr);
// The model short codes of the stock designs ("" for the design shown before identification,
// "KB_Map10" for the KB design with a Map10 sensor, and so on for every model).
const std::vector<QString> &Design_Codes();

} // namespace design_art
