#pragma once
// The application-wide services the components expect from their platform:
// the title, a one-shot-capable idle hook and the standard error report.

#include <QString>
#include <functional>
#include <stdexcept>

class QObject;

// An error raised inside a handler; the application reports its text and goes on.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

namespace Application {

// The executable's file name without extension, first letter unchanged, the rest lower case.
QString title();
QString titleFromPath(const QString& executablePath);

// Idle event: called when the event queue has drained and the loop is about to wait.
// Sender is the application object; `done` is left as the application set it.
using IdleHandler = std::function<void(QObject* sender, bool& done)>;
void setOnIdle(IdleHandler handler);
void clearOnIdle();
bool hasOnIdle();

// Modal box with the error text, the application title as caption, OK and a stop icon.
void showError(const QString& text);

// Runs fn; any AppError or std::exception escaping it is shown through showError.
// Returns false when an error was reported.
bool guarded(const std::function<void()>& fn);

} // namespace Application
