// Draws the card photograph and writes it as resources/board.jpg (or the path given).
// Run headless: QT_QPA_PLATFORM=offscreen ./make_photo [output.jpg]

#include "BoardPainter.h"
#include "JpegWriter.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString output = args.size() > 1 ? args.at(1) : QStringLiteral(SETUP_RESOURCES_DIR "/board.jpg");

    const QString error = JpegWriter::write(BoardPainter::paint(), output);
    QTextStream err(stderr);
    if (!error.isEmpty()) {
        err << error << Qt::endl;
        return 1;
    }
    err << "wrote " << output << Qt::endl;
    return 0;
}
