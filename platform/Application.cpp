#include "Application.h"

#include "MessageService.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <dlfcn.h>

AppError::AppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace Application {

namespace {

struct IdleHook {
    IdleHandler handler;
    QPointer<QAbstractEventDispatcher> dispatcher;
    QMetaObject::Connection connection;
    bool running = false;
};

IdleHook& idleHook()
{
    static IdleHook hook;
    return hook;
}

// The glib dispatcher announces every wait before it looks for work, so with it the queue is
// only drained when glib itself finds nothing to do. glib is reached through the loader
// because the glib dispatcher brings it into the process without us linking it.
bool workPending(QAbstractEventDispatcher* dispatcher)
{
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return false;
    using Pending = int (*)(void*);
    static const auto pending = reinterpret_cast<Pending>(::dlsym(RTLD_DEFAULT, "g_main_context_pending"));
    return pending && pending(nullptr) != 0;
}

void runIdle()
{
    IdleHook& hook = idleHook();
    // A handler that opens a nested loop (a message box) must not be entered again from it.
    if (hook.running || !hook.handler || workPending(hook.dispatcher))
        return;
    // The idle event belongs to the application's own loop: a modal box's loop (such as the
    // start-up driver warning) does not raise it, so nothing is built behind the box.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget())
        return;
    hook.running = true;
    // The handler may clear or replace itself while it runs.
    const IdleHandler handler = hook.handler;
    bool done = true;
    const bool ok = guarded([&] { handler(QCoreApplication::instance(), done); });
    hook.running = false;
    // Not done: come back at once instead of waiting for the next event.
    if (ok && !done && hook.handler && hook.dispatcher)
        hook.dispatcher->wakeUp();
}

void connectIdle()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    IdleHook& hook = idleHook();
    if (!dispatcher || hook.dispatcher == dispatcher)
        return;
    QObject::disconnect(hook.connection);
    hook.dispatcher = dispatcher;
    hook.connection =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &runIdle);
}

} // namespace

QString titleFromPath(const QString& executablePath)
{
    // Both separators, so that a path written the original platform's way reads the same.
    QString name = executablePath.mid(
        qMax(executablePath.lastIndexOf(QLatin1Char('/')), executablePath.lastIndexOf(QLatin1Char('\\'))) +
        1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString title()
{
    const QString path = QCoreApplication::instance()
                             ? QCoreApplication::applicationFilePath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return titleFromPath(path);
}

void setOnIdle(IdleHandler handler)
{
    idleHook().handler = std::move(handler);
    if (idleHook().handler)
        connectIdle();
}

void clearOnIdle()
{
    idleHook().handler = nullptr;
}

bool hasOnIdle()
{
    return static_cast<bool>(idleHook().handler);
}

void showError(const QString& text)
{
    MessageRequest request;
    request.caption = title();
    request.text = text;
    request.buttons = MsgButton::Ok;
    request.icon = MsgIcon::Stop;
    messageBox(request);
}

bool guarded(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const AppError& error) {
        showError(error.message());
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace Application
