// The yardstick for start-up: the smallest Qt Widgets program of the same shape as the setup
// guide's main window (maximised, a menu bar, one label). It ends right after its first paint,
// without tearing down, as the start-up probe ends at its measured moment.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process once the label's first paint has been delivered.
class FirstPaintQuit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()
        ->addMenu(QStringLiteral("&File"))
        ->addAction(QStringLiteral("E&xit"), &app, &QCoreApplication::quit);
    auto* label = new QLabel(QStringLiteral("Hello"), &window);
    window.setCentralWidget(label);

    FirstPaintQuit quitter;
    label->installEventFilter(&quitter);
    window.showMaximized();
    return app.exec();
}
