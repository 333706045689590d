#pragma once
// Every message box of the program goes through this service, so tests can script the answers.

#include <QFlags>
#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

enum class MsgButton { None = 0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Retry = 0x10 };
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// Warning and exclamation are the same picture; Stop is the error icon.
enum class MsgIcon { None, Information, Question, Warning, Stop };

struct MessageRequest {
    QString caption;
    QString text;
    MsgButtons buttons = MsgButton::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgButton defaultButton = MsgButton::None; // None: the first button
    QPointer<QWidget> owner;                   // null: owned by the application
    bool topmost = false;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal box and answers the button chosen (Cancel when closed otherwise).
    virtual MsgButton show(const MessageRequest& request) = 0;

    static MessageService& instance();
    // Replaces the service (tests); nullptr restores the Qt implementation. Not owned.
    static void setInstance(MessageService* service);
    // The service set by setInstance, or nullptr.
    static MessageService* replacement();
};

// Convenience used by callers.
MsgButton messageBox(const MessageRequest& request);

// Real boxes with QMessageBox.
class QtMessageService : public MessageService {
public:
    MsgButton show(const MessageRequest& request) override;
};
