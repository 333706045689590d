// Program entry: builds the main form and runs the event loop until it closes.

#include "TMainForm.h"

#include "Application.h"
#include "PlatformChoice.h"

#include <QApplication>
#include <QIcon>
#include <QString>
#include <memory>

int main(int argc, char* argv[])
{
    // Must be set before the application object picks its platform plugin.
    if (const QByteArray platform = choosePlatform(currentPlatformEnvironment(argc, argv));
        !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    // Every window, the popups and message boxes included, carries the program's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/setup.png")));

    std::unique_ptr<TMainForm> form;
    // A missing resource or a failing component must end in a readable box, not a crash.
    if (!Application::guarded([&] { form = TMainForm::create(); }) || !form)
        return 1;

    form->showMaximized();
    return app.exec();
}
