#include "MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <array>
#include <bit>
#include <utility>

namespace {

MessageService* g_installed = nullptr;

// The order in which the first button of a request is chosen.
constexpr std::array<std::pair<MsgButton, QMessageBox::StandardButton>, 5> kButtons = {{
    {MsgButton::Ok, QMessageBox::Ok},
    {MsgButton::Yes, QMessageBox::Yes},
    {MsgButton::Retry, QMessageBox::Retry},
    {MsgButton::No, QMessageBox::No},
    {MsgButton::Cancel, QMessageBox::Cancel},
}};

MsgButton firstButton(MsgButtons buttons)
{
    for (const auto& [button, standard] : kButtons) {
        if (buttons.testFlag(button))
            return button;
    }
    return MsgButton::Cancel;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageService& MessageService::instance()
{
    static QtMessageService qtService;
    return g_installed ? *g_installed : qtService;
}

MessageService* MessageService::replacement()
{
    return g_installed;
}

void MessageService::setInstance(MessageService* service)
{
    g_installed = service;
}

MsgButton messageBox(const MessageRequest& request)
{
    return MessageService::instance().show(request);
}

MsgButton QtMessageService::show(const MessageRequest& request)
{
    QWidget* parent = request.owner ? request.owner.data() : QApplication::activeWindow();
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, parent);
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    const MsgButtons buttons = request.buttons ? request.buttons : MsgButtons(MsgButton::Ok);
    const MsgButton defaultButton =
        request.defaultButton != MsgButton::None && buttons.testFlag(request.defaultButton)
            ? request.defaultButton
            : firstButton(buttons);
    // Escape and the close box mean Cancel; a box with a single button closes with that one.
    const bool single = std::popcount(static_cast<unsigned>(buttons.toInt())) == 1;
    const MsgButton escapeAnswer =
        buttons.testFlag(MsgButton::Cancel) || !single ? MsgButton::Cancel : firstButton(buttons);
    for (const auto& [button, standard] : kButtons) {
        if (!buttons.testFlag(button))
            continue;
        box.addButton(standard);
        if (button == defaultButton)
            box.setDefaultButton(standard);
        if (button == escapeAnswer)
            box.setEscapeButton(standard);
    }

    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const auto& [button, standard] : kButtons) {
        if (standard == clicked)
            return button;
    }
    return escapeAnswer;
}
