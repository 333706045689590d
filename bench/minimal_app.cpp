// The yardstick for start-up: the smallest Qt Widgets program of the same shape as the setup
// guide's main window (maximised, a menu bar, one label). It quits right after its first paint.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QObject>
#include <QTimer>

namespace {

// Quits once the label has been painted for the first time.
class FirstPaintQuit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
