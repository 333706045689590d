#pragma once
// "Linux Serial Ports": after the card is written, what the Linux 8250 driver must be told of the
// eight ports (device, address, IRQ, UART, baud base), any kernel parameter still needed, and the
// block of /etc/serial.conf that Debian's setserial applies at every boot. "Configure Linux"
// writes that block through the serial configuration helper, "Copy" puts the commands for doing
// it by hand into the clipboard. Owned by the main form, not modal.

#include "LinuxSerial.h"
#include "TForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class SerialConfWriter;

class TLinuxPortsForm : public TForm {
    Q_OBJECT

public:
    explicit TLinuxPortsForm(QWidget* owner);

    // The ports just written: their addresses, the IRQ list's item and the clock jumper.
    void showPlan(const std::array<int, Card::kPortCount>& portBases, const QString& irqItem, bool clockX8);
    const Card::SerialPlan& plan() const { return m_plan; }

    QTableWidget* Rows = nullptr;
    QLabel* KernelLabel = nullptr;
    QPlainTextEdit* BlockMemo = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* ConfigureButton = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // What "Copy" puts into the clipboard.
    QString commands() const;

private:
    void configure();
    void copy();

    Card::SerialPlan m_plan;
    QString m_irqItem;
    bool m_clockX8 = false;
    SerialConfWriter* m_writer = nullptr;
};
