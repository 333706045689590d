// The setup guide's start-up, ended at its first idle moment: the program's own main, plus a
// watcher that ends the process once the main window has been painted with every highlight circle
// prepared and the setup supporter has built its windows. Tearing down is no part of starting, so
// the process ends right there, as the minimal program ends right after its first paint. A run that
// never gets there exits with status 2, so that it is not taken for a start-up.

#include "Application.h"
#include "StartupState.h"
#include "TMainForm.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr int kGiveUpMs = 60000;

} // namespace

int main(int argc, char* argv[])
{
    // Never the real ports, whatever the caller's environment says.
    qputenv("SETUP_PORTIO", "simulate");
    QApplication app(argc, argv);

    std::unique_ptr<TMainForm> form;
    if (!Application::guarded([&] { form = TMainForm::create(); }) || !form)
        return 1;

    bench::whenStartedUp(*form, form.get(), [] { bench::endProcessNow(); });
    QTimer::singleShot(kGiveUpMs, &app, [] {
        std::fprintf(stderr,
                     "startup_probe: no idle moment with %d prepared circles and the help window built\n",
                     bench::kCircles);
        QCoreApplication::exit(2);
    });

    form->showMaximized();
    return app.exec();
}
