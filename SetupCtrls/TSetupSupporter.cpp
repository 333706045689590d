#include "TSetupSupporter.h"

#include "Anchors.h"
#include "Application.h"
#include "RegistryStore.h"
#include "TButton.h"
#include "TForm.h"
#include "THelpForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TTechForm.h"

#include <QFont>
#include <QLayout>
#include <QMainWindow>
#include <QPalette>
#include <QTimerEvent>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kRecordSize = 64;
constexpr qint64 kMaxRecords = 64;

void showAndRaise(QWidget* window)
{
    if (!window)
        return;
    if (window->isVisible())
        window->raise();
    window->show();
    window->activateWindow();
}

TMainMenu* findMainMenu(QWidget* form)
{
    if (auto* window = qobject_cast<QMainWindow*>(form)) {
        if (auto* menu = qobject_cast<TMainMenu*>(window->menuWidget()))
            return menu;
    }
    return form->findChild<TMainMenu*>();
}

} // namespace

TSetupSupporter::TSetupSupporter(QObject* parent) : QObject(parent)
{
}

TSetupSupporter::~TSetupSupporter()
{
    m_calibrating = false;
    m_timer.stop();
}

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

void TSetupSupporter::setOnBeginCalib(const TNotifyEvent& handler)
{
    m_onBeginCalib = handler;
    UpdateTimer();
}

QWidget* TSetupSupporter::mainForm() const
{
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
    Application::guarded([this] { BuildWindows(); });
}

void TSetupSupporter::BuildWindows()
{
    if (m_built)
        return;
    QWidget* form = mainForm();
    if (!form)
        throw AppError(QStringLiteral("%1 has no main form to build its windows on").arg(objectName()));
    m_built = true;
    const QString name = cardName();

    buildHeaderLabel(form);

    auto* help = new THelpForm(form, helpText());
    help->CloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };
    HelpForm = help;

    auto* tech = new TTechForm(form, techText(m_companyName, m_callHow));
    tech->CloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };
    TechForm = tech;

    bool cardFound = true;
    if (OnGetCardString)
        cardFound = buildCardList(form);
    else
        PCIForm = nullptr;

    if (HeaderLabel)
        HeaderLabel->setCaption(cardFound ? titleCaption(name, m_bSeries) : notFoundCaption(name, m_bSeries));
    m_helpPending = true;
    UpdateTimer();
}

void TSetupSupporter::buildHeaderLabel(QWidget* form)
{
    auto* tform = qobject_cast<TForm*>(form);
    QWidget* host = tform ? tform->clientArea() : form;
    auto* label = new TLabel(host);
    label->setObjectName(QStringLiteral("HeaderLabel"));
    // A label shows its name until it gets a caption.
    label->setCaption(QStringLiteral("HeaderLabel"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(18);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setGeometry(0, 0, host->width(), label->sizeHint().height());
    Anchors::setAnchors(label, Anchors::akLeft | Anchors::akTop | Anchors::akRight);
    // A label is drawn beneath the form's other controls (panels, the board image), as the
    // platform's text labels are, so it never takes their mouse events.
    label->lower();
    label->show();
    HeaderLabel = label;
}

bool TSetupSupporter::buildCardList(QWidget* form)
{
    const QString name = cardName();
    if (TMainMenu* menu = findMainMenu(form)) {
        const auto items = menu->items();
        const auto file = std::find_if(items.begin(), items.end(), [](const TMenuItem* item) {
            return item->caption() == QLatin1String("&File");
        });
        if (file != items.end()) {
            auto* entry = new TMenuItem(*file);
            entry->setObjectName(QStringLiteral("DisplayPCI"));
            entry->setCaption(QStringLiteral("Display ") + name + QStringLiteral(" Cards Installed"));
            entry->OnClick = [this](QObject* sender) { DisplayPCIClick(sender); };
            (*file)->insert(0, entry);
        }
    }

    auto* pci = new TPCIForm(form, name + QStringLiteral(" Cards installed"));
    pci->CloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };
    PCIForm = pci;
    pci->show();
    return scanRegistry();
}

// Offers every record with the maker's vendor ID to OnGetCardString. Only whole records that were
// actually read are looked at, and never more than the 64 the list was made for.
bool TSetupSupporter::scanRegistry()
{
    qint64 count = 0;
    QByteArray records;
    {
        RegistryStore& store = m_registry ? *m_registry : RegistryStore::defaultStore();
        const auto key = store.openLocalMachine(QString::fromLatin1(SysfsRegistryStore::kParametersKey));
        if (key) {
            count = Registry::readDWord(*key, QStringLiteral("NumDevices")).value_or(0);
            if (count > 0)
                records = Registry::readBinary(*key, QStringLiteral("PCICommonConfig"), count * kRecordSize);
        }
    }

    bool found = false;
    if (count > 0) {
        PCIForm->PCIMemo->clear();
        const qint64 usable = std::min({count, kMaxRecords, records.size() / kRecordSize});
        for (qint64 i = 0; i < usable; ++i) {
            const auto* record = reinterpret_cast<const quint8*>(records.constData() + i * kRecordSize);
            if (qFromLittleEndian<quint16>(record) != CardVendorID)
                continue;
            const QString line = OnGetCardString(this, record);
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

void TSetupSupporter::CloseButtonClick(QObject* sender)
{
    if (auto* control = qobject_cast<QWidget*>(sender))
        control->window()->hide();
}

void TSetupSupporter::DisplayPCIClick(QObject* /*sender*/)
{
    showAndRaise(PCIForm);
}

int TSetupSupporter::roundHalfEven(double value)
{
    if (std::abs(value - std::trunc(value)) == 0.5)
        return static_cast<int>(2.0 * std::round(value / 2.0));
    return static_cast<int>(std::round(value));
}

QSize TSetupSupporter::scaleToScreen(QSize clientSize, int screenHeight)
{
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
        if (!control || control->isWindow())
            continue;
        controls.append(control);
        box = box.united(control->geometry());
    }
    if (controls.isEmpty())
        return;
    for (QWidget* control : controls)
        control->move(control->pos() - box.topLeft());
    form.setClientSize(box.size());
}

void TSetupSupporter::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // While the error report of a failed tick is open no further tick arrives.
    const QPointer<TSetupSupporter> self(this);
    Application::guarded([this] {
        try {
            TimerTick();
        } catch (...) {
            m_timer.stop();
            m_reportOpen = true;
            throw;
        }
    });
    if (self && m_reportOpen) {
        m_reportOpen = false;
        Application::guarded([this] { UpdateTimer(); });
    }
}

void TSetupSupporter::UpdateTimer()
{
    m_timer.stop();
    if ((m_calibrating || m_helpPending) && !m_reportOpen) {
        m_timer.start(kTimerPeriodMs, this);
        if (!m_timer.isActive())
            throw AppError(QStringLiteral("Not enough timers available"));
    }
}

void TSetupSupporter::TimerTick()
{
    if (m_helpPending) {
        showAndRaise(HelpForm);
        m_helpPending = false;
        UpdateTimer();
        return;
    }
    if (m_calibrating)
        pollCycle();
}
