// make-design-art: draws the pictures of the stock interactive-view designs into a picture folder
// (the build writes them into the program folder's Config_F1 folder), and on request writes the
// stock design files themselves.
//
//   make-design-art FOLDER                  the pictures into FOLDER
//   make-design-art --designs FOLDER        the design files (F1_Design_*.ini) into FOLDER
#include "make-design-art/design_art.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const auto usage = [] {
        std::fputs("Usage: make-design-art FOLDER | --designs FOLDER\n"
                   "Draws the pictures of the interactive view's stock designs into FOLDER as JPEG files,\n"
                   "or writes the stock design files into FOLDER.\n",
                   stderr);
        return 2;
    };
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        usage();
        return 0;
    }
    QString error;
    bool ok = false;
    if (args.size() == 1 && !args[0].startsWith(QLatin1Char('-')))
        ok = design_art::Write_Pictures(args[0], &error);
    else if (args.size() == 2 && args[0] == QLatin1String("--designs"))
        ok = design_art::Write_Designs(args[1], &error);
    else
        return usage();
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
