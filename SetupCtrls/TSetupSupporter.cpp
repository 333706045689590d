/*
 * Builds the setup windows on the main form: a header label, help and technical windows, and a
 * card list filled from stored PCI records when a getCardString handler is connected. AppIdle
 * calls BuildWindows, which runs once. BuildWindows then sets FHelpPending and starts the timer
 * through UpdateTimer. The first tick shows the help window, and later ticks drive calibration
 * polling while FCalibrating holds. Static helpers for scaling, fitting the client area, read-only
 * text views and cancel buttons are shared with the other forms.
 */
#include "TSetupSupporter.h"

#include "Anchors.h"
#include "Application.h"
#include "Controls.h"
#include "RegistryStore.h"
#include "TForm.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TTechForm.h"
#include "Types.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimerEvent>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

// Each record is 64 bytes; its first two bytes, read little-endian, hold the vendor ID that
// scanRegistry compares.
constexpr qint64 kRecordSize = 64;
constexpr qint64 kMaxRecords = 64;

// A null window is ignored; raise() is needed only for a window that is already shown, since
// show() alone does not bring it forward.
void showAndRaise(QWidget* window)
{
    if (!window)
        return;
    if (window->isVisible())
        window->raise();
    window->show();
    window->activateWindow();
}

QMenuBar* findMainMenu(QWidget* form)
{
    // menuWidget(), not menuBar(): asking a main window for its menu bar would make one.
    if (auto* window = qobject_cast<QMainWindow*>(form)) {
        if (auto* menu = qobject_cast<QMenuBar*>(window->menuWidget()))
            return menu;
    }
    // findChild searches recursively, so a menu bar anywhere below the form is found; null when
    // there is none.
    return form->findChild<QMenuBar*>();
}

// The top-level submenu captioned exactly "&File" (case and ampersand included).
QMenu* findFileMenu(QMenuBar* bar)
{
    const auto actions = bar->actions();
    for (QAction* action : actions) {
        if (action->menu() != nullptr && action->text() == QLatin1String("&File"))
            return action->menu();
    }
    return nullptr;
}

// A value read as binary data of at most `maxSize` bytes; empty when absent. Text, a number or
// more data than the records can hold is a wrong type: reported, and nothing is answered.
std::optional<QByteArray> readRecords(const RegistryKey& key, const QString& name, qint64 maxSize)
{
    const std::optional<RegValue> v = key.value(name);
    if (!v)
        return QByteArray();
    const bool textOrNumber =
        v->type == RegType::Sz || v->type == RegType::ExpandSz || v->type == RegType::DWord;
    // With NumDevices 3 the limit is 192 bytes, so 200 bytes of binary data is reported as a wrong
    // type.
    if (textOrNumber || v->data.size() > maxSize) {
        Application::showError(QStringLiteral("Invalid data type for '%1'").arg(name));
        return std::nullopt;
    }
    return v->data;
}

} // namespace

TSetupSupporter::TSetupSupporter(QObject* parent) : QObject(parent)
{
}

TSetupSupporter::~TSetupSupporter()
{
    FCalibrating = false;
    m_timer.stop();
}

// These setters only store the value; no change signal is emitted.
void TSetupSupporter::setCompanyName(const QString& value)
{
    if (value == m_companyName)
        return;
    m_companyName = value;
}

void TSetupSupporter::setCardNameA(const QString& value)
{
    if (value == m_cardNameA)
        return;
    m_cardNameA = value;
}

void TSetupSupporter::setCardNameB(const QString& value)
{
    if (value == m_cardNameB)
        return;
    m_cardNameB = value;
}

void TSetupSupporter::setUseCardNameB(bool value)
{
    if (value == m_useCardNameB)
        return;
    m_useCardNameB = value;
}

void TSetupSupporter::setCallHow(const QString& value)
{
    if (value == m_callHow)
        return;
    m_callHow = value;
}

void TSetupSupporter::setMultiPort(bool value)
{
    if (value == m_multiPort)
        return;
    m_multiPort = value;
}

void TSetupSupporter::setChannels(quint8 value)
{
    if (value == m_channels)
        return;
    m_channels = value;
}

void TSetupSupporter::setChangeButtons(bool value)
{
    if (value == m_changeButtons)
        return;
    m_changeButtons = value;
}

void TSetupSupporter::setBSeries(bool value)
{
    if (value == m_bSeries)
        return;
    m_bSeries = value;
}

QWidget* TSetupSupporter::mainForm() const
{
    // An explicitly set main form wins; otherwise the window of the parent widget is used, and a
    // parent that is not a widget gives null.
    if (m_mainForm)
        return m_mainForm;
    auto* widget = qobject_cast<QWidget*>(parent());
    return widget ? widget->window() : nullptr;
}

void TSetupSupporter::setMainForm(QWidget* form)
{
    m_mainForm = form;
}

QString TSetupSupporter::cardName() const
{
    return m_useCardNameB ? m_cardNameB : m_cardNameA;
}

void TSetupSupporter::AppIdle(QObject* /*sender*/, bool& /*done*/)
{
    Application::clearOnIdle();
    BuildWindows();
}

bool TSetupSupporter::hasCardHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TSetupSupporter::getCardString));
}

void TSetupSupporter::BuildWindows()
{
    // m_built is set only after a main form is found, so a call without a form can be repeated
    // later, but a failed scan cannot be retried.
    if (m_built)
        return;
    QWidget* form = mainForm();
    if (!form) {
        Application::showError(
            QStringLiteral("%1 has no main form to build its windows on").arg(objectName()));
        return;
    }
    m_built = true;
    const QString name = cardName();

    buildHeaderLabel(form);

    auto* help = new THelpForm(form, helpText());
    connect(help->CloseButton, &QPushButton::clicked, this, &TSetupSupporter::CloseButtonClick);
    HelpForm = help;

    auto* tech = new TTechForm(form, techText(m_companyName, m_callHow));
    connect(tech->CloseButton, &QPushButton::clicked, this, &TSetupSupporter::CloseButtonClick);
    TechForm = tech;

    bool cardFound = true;
    // Without a handler there is neither a card list nor a menu entry, and cardFound stays true,
    // so the header shows the title caption.
    if (hasCardHandler()) {
        const std::optional<bool> found = buildCardList(form);
        if (!found)
            return; // reported; the window stays as built so far
        cardFound = *found;
    } else {
        PCIForm = nullptr;
    }

    if (HeaderLabel)
        HeaderLabel->setText(cardFound ? titleCaption(name, m_bSeries) : notFoundCaption(name, m_bSeries));
    // The help window appears on the first timer tick, not at once.
    FHelpPending = true;
    UpdateTimer();
}

void TSetupSupporter::buildHeaderLabel(QWidget* form)
{
    auto* tform = qobject_cast<TForm*>(form);
    QWidget* host = tform ? tform->clientArea() : form;
    auto* label = new QLabel(host);
    label->setObjectName(QStringLiteral("HeaderLabel"));
    // Plain text keeps card names containing markup characters literal.
    label->setTextFormat(Qt::PlainText);
    // A label shows its name until it gets a caption.
    label->setText(QStringLiteral("HeaderLabel"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(18);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    // The label spans the host's width; its height follows the 18-point bold font.
    label->setGeometry(0, 0, host->width(), label->sizeHint().height());
    using enum Anchors::TAnchorKind;
    Anchors::setAnchors(label, akLeft | akTop | akRight);
    // A label is drawn beneath the form's other controls (panels, the board image), as the
    // platform's text labels are, so it never takes their mouse events.
    label->lower();
    label->show();
    HeaderLabel = label;
}

std::optional<bool> TSetupSupporter::buildCardList(QWidget* form)
{
    const QString name = cardName();
    if (QMenuBar* menu = findMainMenu(form)) {
        if (QMenu* file = findFileMenu(menu)) {
            auto* entry =
                new QAction(QStringLiteral("Display ") + name + QStringLiteral(" Cards Installed"), file);
            entry->setObjectName(QStringLiteral("DisplayPCI"));
            connect(entry, &QAction::triggered, this, &TSetupSupporter::DisplayPCIClick);
            const auto entries = file->actions();
            // The entry goes before the first existing item, or is appended to an empty menu.
            file->insertAction(entries.isEmpty() ? nullptr : entries.first(), entry);
        }
    }

    auto* pci = new TPCIForm(form, name + QStringLiteral(" Cards installed"));
    connect(pci->CloseButton, &QPushButton::clicked, this, &TSetupSupporter::CloseButtonClick);
    PCIForm = pci;
    // The card list opens with the build; afterwards the DisplayPCI entry shows it again.
    pci->show();
    return scanRegistry();
}

// Offers every record with the maker's vendor ID to the getCardString handler. Only whole records that were
// actually read are looked at, and never more than the 64 the list was made for.
std::optional<bool> TSetupSupporter::scanRegistry()
{
    qint64 count = 0;
    QByteArray records;
    {
        // An assigned store is used if there is one, otherwise the default store.
        RegistryStore& store = m_registry ? *m_registry : RegistryStore::defaultStore();
        const auto key = store.openLocalMachine(QString::fromLatin1(SysfsRegistryStore::kParametersKey));
        if (key) {
            // A missing NumDevices reads as 0, so nothing is read and the "No Card Found" text is
            // shown.
            count = Registry::readDWord(*key, QStringLiteral("NumDevices")).value_or(0);
            if (count > 0) {
                const auto read = readRecords(*key, QStringLiteral("PCICommonConfig"), count * kRecordSize);
                if (!read)
                    return std::nullopt;
                records = *read;
            }
        }
    }

    bool found = false;
    if (count > 0) {
        PCIForm->PCIMemo->clear();
        // With NumDevices 5 and 300 bytes read, 300 / 64 gives 4 whole records, so 4 are examined;
        // with 100 devices the cap stops at 64.
        const qint64 usable = std::min({count, kMaxRecords, records.size() / kRecordSize});
        for (qint64 i = 0; i < usable; ++i) {
            const auto* record = reinterpret_cast<const quint8*>(records.constData() + i * kRecordSize);
            if (qFromLittleEndian<quint16>(record) != CardVendorID)
                continue;
            QString line;
            // The handler writes its text into `line`; an empty line means the record is not
            // listed.
            emit getCardString(record, line);
            if (!line.isEmpty() && PCIForm) {
                PCIForm->PCIMemo->appendPlainText(line);
                found = true;
            }
        }
    }
    if (!found && PCIForm)
        PCIForm->PCIMemo->setPlainText(QStringLiteral("No Card Found In Registry"));
    return found;
}

void TSetupSupporter::CloseButtonClick()
{
    // The button's whole window is hidden, not destroyed, so one handler serves the help,
    // technical and card list windows.
    if (auto* control = qobject_cast<QWidget*>(sender()))
        control->window()->hide();
}

void TSetupSupporter::DisplayPCIClick()
{
    showAndRaise(PCIForm);
}

int TSetupSupporter::roundHalfEven(double value)
{
    // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other values are
    // rounded normally.
    if (std::abs(value - std::trunc(value)) == 0.5)
        return static_cast<int>(2.0 * std::round(value / 2.0));
    return static_cast<int>(std::round(value));
}

QSize TSetupSupporter::scaleToScreen(QSize clientSize, int screenHeight)
{
    // The scale is the screen height over 300, never below 1, and a NaN also falls back to 1. A
    // height of 600 doubles a 100 by 80 client to 200 by 160.
    double scale = screenHeight / 300.0;
    if (!(scale >= 1.0))
        scale = 1.0;
    return {roundHalfEven(clientSize.width() * scale), roundHalfEven(clientSize.height() * scale)};
}

void TSetupSupporter::fitToControls(TForm& form)
{
    QWidget* client = form.clientArea();
    QList<QWidget*> controls;
    QRect box;
    const auto children = client->children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        // Only direct child widgets that are not windows count towards the box.
        if (!control || control->isWindow())
            continue;
        controls.append(control);
        box = box.united(control->geometry());
    }
    if (controls.isEmpty())
        return;
    // Every control shifts by the box's top-left corner, so the box starts at (0, 0) and the
    // client area becomes exactly its size.
    for (QWidget* control : controls)
        control->move(control->pos() - box.topLeft());
    form.setClientSize(box.size());
}

QPlainTextEdit* TSetupSupporter::makeTextView(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setAccessibleName(name);
    view->setGeometry(geometry);
    view->setReadOnly(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setPaletteColour(view, QPalette::Base, clWindow);
    return view;
}

QPushButton* TSetupSupporter::makeCancelButton(QWidget* parent, const QString& name, const QString& caption,
                                               const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    button->setProperty("cancel", true);
    return button;
}

void TSetupSupporter::timerEvent(QTimerEvent* event)
{
    // Other timers started on this object go to the base class.
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    TimerTick();
}

void TSetupSupporter::connectNotify(const QMetaMethod& signal)
{
    // A new begin handler delays the next cycle by a whole period.
    if (signal == QMetaMethod::fromSignal(&TSetupSupporter::beginCalib))
        UpdateTimer();
}

void TSetupSupporter::disconnectNotify(const QMetaMethod& signal)
{
    // Removing a begin handler restarts the period as well.
    if (signal == QMetaMethod::fromSignal(&TSetupSupporter::beginCalib))
        UpdateTimer();
}

bool TSetupSupporter::UpdateTimer()
{
    m_timer.stop();
    // The timer rests during a polling cycle, so that nothing a handler does (an error report, a
    // box) lets the next cycle start inside it; the cycle calls this again when it ends.
    if ((FCalibrating || FHelpPending) && !m_inCycle) {
        m_timer.start(kTimerPeriodMs, this);
        if (!m_timer.isActive()) {
            Application::showError(QStringLiteral("Not enough timers available"));
            return false;
        }
    }
    return true;
}

void TSetupSupporter::TimerTick()
{
    // Help comes first: that tick only shows the window. UpdateTimer then restarts the timer if
    // calibration is on, so polling begins on the next tick.
    if (FHelpPending) {
        showAndRaise(HelpForm);
        FHelpPending = false;
        UpdateTimer();
        return;
    }
    if (FCalibrating)
        pollCycle();
}
