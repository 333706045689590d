#include "MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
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

// Whether the label, laid out at this width, starts a line inside a word that holds a slash.
bool splitsAPath(const QLabel& label, int width)
{
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setPlainText(label.text());
    document.setTextWidth(width);
    document.size(); // lays the text out
    const QString text = document.toPlainText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = block.position() + layout->lineAt(i).textStart();
            // Inside a word: neither side of the break is a space.
            if (start <= 0 || start >= text.size() || text.at(start - 1).isSpace() || text.at(start).isSpace())
                continue;
            qsizetype from = start;
            while (from > 0 && !text.at(from - 1).isSpace())
                --from;
            qsizetype to = start;
            while (to < text.size() && !text.at(to).isSpace())
                ++to;
            if (QStringView(text).mid(from, to - from).contains(u'/'))
                return true;
        }
    }
    return false;
}

// Qt breaks lines after a slash, which would split a path such as "/usr/libexec/setup-portio".
// Once the box has its size, its text column is widened until no path is split; the text itself
// stays as it was given, so that a screen reader and Ctrl+C get it unchanged.
void keepPathsWhole(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !label->wordWrap() || !label->text().contains(u'/'))
        return;
    int width = label->contentsRect().width();
    if (!splitsAPath(*label, width))
        return;
    const int limit = box.screen() ? box.screen()->availableGeometry().width() * 9 / 10 : 1000;
    while (width < limit && splitsAPath(*label, width))
        width += 4;
    label->setMinimumWidth(width);
    // The box sizes itself again at once, before it is painted.
    QCoreApplication::sendPostedEvents(&box, QEvent::LayoutRequest);
}

// Without an icon QMessageBox still keeps a spacer in a column of its own where the icon would
// stand; the text takes that column too.
void removeIconSpace(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    struct Place {
        QLayoutItem* item;
        int row, column, rows, columns;
    };
    QList<Place> places;
    for (int i = 0; i < grid->count(); ++i) {
        Place p{grid->itemAt(i), 0, 0, 0, 0};
        grid->getItemPosition(i, &p.row, &p.column, &p.rows, &p.columns);
        places.append(p);
    }
    for (const Place& p : std::as_const(places)) {
        if (p.column == 0 && p.columns == 1 && p.item->spacerItem()) {
            grid->removeItem(p.item);
            delete p.item;
        } else if (p.column == 1 && p.item->widget()) {
            QWidget* widget = p.item->widget();
            grid->removeWidget(widget);
            grid->addWidget(widget, p.row, 0, p.rows, p.columns + 1);
        }
    }
}

// When a box closes, the window manager activates the main window rather than the popup that owned
// the box; the keyboard user must find the popup active again with the focus where it was.
void giveBackFocus(QWidget* window, QWidget* focus)
{
    if (!window || !window->isVisible())
        return;
    if (focus && focus->window() == window)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    window->activateWindow();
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
    const QPointer<QWidget> ownerWindow = parent ? parent->window() : nullptr;
    const QPointer<QWidget> ownerFocus = ownerWindow ? ownerWindow->focusWidget() : nullptr;
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    if (request.icon == MsgIcon::None)
        removeIconSpace(box);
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

    // The box has its size once shown; modal from the start, as exec() would make it (not through
    // QMessageBox::setWindowModality, which sets the window flags anew).
    box.setAttribute(Qt::WA_ShowModal, true);
    box.show();
    keepPathsWhole(box);
    box.exec();
    giveBackFocus(ownerWindow, ownerFocus);
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const auto& [button, standard] : kButtons) {
        if (standard == clicked)
            return button;
    }
    return escapeAnswer;
}
