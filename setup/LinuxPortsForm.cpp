/*
 * Builds the window that presents a serial plan for the ports just written to the card: a table
 * row per port, a note on whether the kernel needs a parameter for more serial devices, and the
 * serial.conf block. showPlan computes and stores the plan that Configure and Copy both read
 * later. Configure hands that plan to SerialConfWriter, and the writer's done or failed signal
 * re-enables the button and sets the status line. Copy turns the same plan, plus the IRQ item and
 * clock choice kept by showPlan, into commented shell text in the clipboard.
 */
#include "LinuxPortsForm.h"

#include "HexText.h"
#include "SerialConfWriter.h"
#include "SerialSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Converts the plan's std::string texts for the Qt widgets, reading them as UTF-8.
QString text(const std::string& words)
{
    return QString::fromStdString(words);
}

} // namespace

TLinuxPortsForm::TLinuxPortsForm(QWidget* owner) : TForm(owner, Qt::Window)
{
    setObjectName(QStringLiteral("LinuxPortsForm"));
    setWindowTitle(QStringLiteral("Linux Serial Ports"));
    QWidget* area = clientArea();
    auto* layout = new QVBoxLayout(area);

    auto* lead =
        new QLabel(QStringLiteral("The card's ports answer at the next start once the DF jumper is out. "
                                  "Linux's serial driver must be told where they are:"),
                   area);
    lead->setWordWrap(true);
    layout->addWidget(lead);

    // One row per port and six columns, matching the six cells that showPlan fills in header
    // order.
    Rows = new QTableWidget(Card::kPortCount, 6, area);
    Rows->setObjectName(QStringLiteral("Rows"));
    Rows->setAccessibleName(QStringLiteral("Linux serial ports"));
    Rows->setHorizontalHeaderLabels({QStringLiteral("Port"), QStringLiteral("Device"),
                                     QStringLiteral("Address"), QStringLiteral("IRQ"), QStringLiteral("UART"),
                                     QStringLiteral("Baud base")});
    Rows->verticalHeader()->hide();
    // Read-only and without selection: the table only reports the plan.
    Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rows->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(Rows);

    KernelLabel = new QLabel(area);
    KernelLabel->setObjectName(QStringLiteral("KernelLabel"));
    KernelLabel->setAccessibleName(QStringLiteral("Serial driver devices"));
    KernelLabel->setWordWrap(true);
    // Selectable so that the kernel parameter named in the text can be copied from the label.
    KernelLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(KernelLabel);

    auto* where =
        new QLabel(QStringLiteral("\"Configure Linux\" writes these lines into %1, which Debian's "
                                  "setserial (package setserial) applies at every start, in place of "
                                  "an earlier block of this program:")
                       .arg(QLatin1String(SerialSystem::kSerialConf)),
                   area);
    where->setWordWrap(true);
    layout->addWidget(where);
    BlockMemo = new QPlainTextEdit(area);
    BlockMemo->setObjectName(QStringLiteral("BlockMemo"));
    BlockMemo->setAccessibleName(QStringLiteral("Lines for /etc/serial.conf"));
    BlockMemo->setReadOnly(true);
    BlockMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(11);
    BlockMemo->setFont(mono);
    layout->addWidget(BlockMemo);

    StatusLabel = new QLabel(area);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    layout->addWidget(StatusLabel);

    auto* buttons = new QHBoxLayout;
    ConfigureButton = new QPushButton(QStringLiteral("Configure Linux"), area);
    CopyButton = new QPushButton(QStringLiteral("Copy"), area);
    CloseButton = new QPushButton(QStringLiteral("Close"), area);
    for (QPushButton* button : {ConfigureButton, CopyButton, CloseButton})
        button->setAccessibleName(button->text());
    ConfigureButton->setObjectName(QStringLiteral("ConfigureButton"));
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setProperty(kCancelProperty, true);
    ConfigureButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ConfigureButton);
    buttons->addWidget(CopyButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // Created once and parented to the form, so Qt deletes it with the window and every Configure
    // click reuses it.
    m_writer = new SerialConfWriter(this);
    connect(ConfigureButton, &QPushButton::clicked, this, &TLinuxPortsForm::configure);
    connect(CopyButton, &QPushButton::clicked, this, &TLinuxPortsForm::copy);
    connect(CloseButton, &QPushButton::clicked, this, &TLinuxPortsForm::close);
    // Both result handlers re-enable Configure, which configure() disabled before starting the
    // write.
    connect(m_writer, &SerialConfWriter::done, this, [this] {
        ConfigureButton->setEnabled(true);
        QString status = QStringLiteral("Written to %1. The ports work after the next start.")
                             .arg(QLatin1String(SerialSystem::kSerialConf));
        // The setserial hint is added only when it is missing, since the status names setserial as
        // what applies the file at each start.
        if (!SerialSystem::setserialInstalled())
            status +=
                QStringLiteral(" Install setserial (apt-get install setserial), which applies it at every "
                               "start.");
        StatusLabel->setText(status);
    });
    connect(m_writer, &SerialConfWriter::failed, this, [this](const QString& why) {
        ConfigureButton->setEnabled(true);
        // Both placeholders are filled in one arg call, so a '%' inside the reason text is not
        // taken as a placeholder.
        StatusLabel->setText(
            QStringLiteral("%1 was not changed: %2.").arg(QLatin1String(SerialSystem::kSerialConf), why));
    });
    resize(560, 520);
}

void TLinuxPortsForm::showPlan(const std::array<int, Card::kPortCount>& portBases, const QString& irqItem,
                               bool clockX8)
{
    // When SETUP_SERIAL_ROOT is unset this is an empty string, which is passed on to
    // SerialSystem::plan as the root.
    const std::string root = qEnvironmentVariable("SETUP_SERIAL_ROOT").toStdString();
    // Kept only for commands(), which repeats them on the setup-card command line.
    m_irqItem = irqItem;
    m_clockX8 = clockX8;
    // The stored plan is replaced on each call, so Configure and Copy act on the plan of the most
    // recent call.
    m_plan = SerialSystem::plan(root, portBases, irqItem.toStdString(), clockX8);
    // Rows are refilled in place on every call; setItem hands each new item to the table.
    for (int row = 0; row < Card::kPortCount; ++row) {
        const Card::SerialPort& port = m_plan.ports[static_cast<std::size_t>(row)];
        // The UART text is built from data and an explicit size, so it need not be
        // null-terminated.
        const QStringList cells = {QString(QLatin1Char(port.letter)),
                                   QStringLiteral("/dev/ttyS%1").arg(port.tty),
                                   text(Card::writeHex(port.address)),
                                   QString::number(port.irq),
                                   QLatin1String(Card::kUart.data(), qsizetype(Card::kUart.size())),
                                   QString::number(port.baudBase)};
        for (int column = 0; column < cells.size(); ++column)
            Rows->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // Sizing to contents must come before the fixed height below, which reads the first row's
    // height.
    Rows->resizeColumnsToContents();
    Rows->resizeRowsToContents();
    // All eight rows at once, without scrolling.
    Rows->setFixedHeight(Rows->horizontalHeader()->height() + Card::kPortCount * Rows->rowHeight(0) +
                         2 * Rows->frameWidth());
    // An empty kernelParameter means the plan needs no change to the kernel command line;
    // otherwise the text gives the current and needed device counts and the parameter.
    KernelLabel->setText(
        m_plan.kernelParameter.empty()
            ? QStringLiteral("The serial driver has enough devices for these ports.")
            : QStringLiteral("The serial driver has %1 devices; these ports need %2. Add %3 to the "
                             "GRUB_CMDLINE_LINUX line of /etc/default/grub, run update-grub and restart.")
                  .arg(m_plan.devicesNow)
                  .arg(m_plan.devicesNeeded)
                  .arg(text(m_plan.kernelParameter)));
    // The memo shows the same block that Configure writes and commands() copies.
    BlockMemo->setPlainText(text(Card::serialConfBlock(m_plan)));
    // A status left from an earlier plan would no longer apply to this one.
    StatusLabel->clear();
    // On a later call the window is already open, so it is also raised and activated to bring it
    // to the front.
    show();
    raise();
    activateWindow();
    ConfigureButton->setFocus(Qt::OtherFocusReason);
}

void TLinuxPortsForm::configure()
{
    // Stays disabled until the writer signals done or failed, so a second click cannot start
    // another write meanwhile.
    ConfigureButton->setEnabled(false);
    StatusLabel->setText(QStringLiteral("Writing %1...").arg(QLatin1String(SerialSystem::kSerialConf)));
    // The outcome is shown by the done and failed handlers connected in the constructor.
    m_writer->apply(m_plan);
}

QString TLinuxPortsForm::commands() const
{
    // Collects one " --port letter=address" option per port, in plan order.
    QString ports;
    for (const Card::SerialPort& port : m_plan.ports)
        ports += QStringLiteral(" --port %1=%2")
                     .arg(QLatin1Char(port.letter))
                     .arg(text(Card::writeHex(port.address)));
    // Lines that start with '#' explain the text; the block itself and the commands to run follow
    // them.
    QString out =
        QStringLiteral("# Linux serial ports of the TRELLIS card: these lines belong in /etc/serial.conf,\n"
                       "# which Debian's setserial (apt-get install setserial) applies at every start.\n");
    out += text(Card::serialConfBlock(m_plan));
    // The command repeats what showPlan was given: the port addresses, the IRQ item's text and x8
    // or x1 for the clock.
    out += QStringLiteral("# Or let setup-card put them there (in place of an earlier block):\n"
                          "sudo setup-card linux-config%1 --irq %2 --clock %3 --apply\n")
               .arg(ports, m_irqItem, m_clockX8 ? QStringLiteral("x8") : QStringLiteral("x1"));
    // Uses the same test as the kernel label in showPlan, so the grub steps appear only when a
    // parameter is needed.
    if (!m_plan.kernelParameter.empty())
        out +=
            QStringLiteral("# The serial driver needs %1: add it to GRUB_CMDLINE_LINUX in /etc/default/grub, "
                           "then:\nsudo update-grub\n")
                .arg(text(m_plan.kernelParameter));
    return out;
}

void TLinuxPortsForm::copy()
{
    QApplication::clipboard()->setText(commands());
    // Nothing else in the window changes on a copy, so the status line is the only sign that it
    // happened.
    StatusLabel->setText(QStringLiteral("The commands are in the clipboard."));
}
