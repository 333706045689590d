#pragma once
// Non-visual helper dropped on a setup program's main form. At the application's first idle moment
// it builds a title line across the top of the form, a help window (shown by itself about 100 ms
// later), a technical-support window and, when a handler is connected to getCardString, a list of
// the maker's installed cards with its File menu entry. Its 100 ms timer also drives an optional
// calibration loop that polls channels through getCalibString and writes one line per channel
// into every registered calibration panel.

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QTimerEvent;
class QWidget;
class RegistryStore;
class TForm;
class THelpForm;
class TPCIForm;
class TTechForm;

class TSetupSupporter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ companyName WRITE setCompanyName)
    Q_PROPERTY(QString CardNameA READ cardNameA WRITE setCardNameA)
    Q_PROPERTY(QString CardNameB READ cardNameB WRITE setCardNameB)
    Q_PROPERTY(bool UseCardNameB READ useCardNameB WRITE setUseCardNameB)
    Q_PROPERTY(QString CallHow READ callHow WRITE setCallHow)
    Q_PROPERTY(bool MultiPort READ multiPort WRITE setMultiPort)
    Q_PROPERTY(quint8 Channels READ channels WRITE setChannels)
    Q_PROPERTY(bool ChangeButtons READ changeButtons WRITE setChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE setBSeries)

public:
    // The maker's PCI vendor ID: only records carrying it are offered to OnGetCardString.
    static constexpr std::uint16_t CardVendorID = 0x1A5C;
    static constexpr int kTimerPeriodMs = 100;

    explicit TSetupSupporter(QObject* parent = nullptr);
    ~TSetupSupporter() override;

    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString& value);
    QString cardNameA() const { return m_cardNameA; }
    void setCardNameA(const QString& value);
    QString cardNameB() const { return m_cardNameB; }
    void setCardNameB(const QString& value);
    bool useCardNameB() const { return m_useCardNameB; }
    void setUseCardNameB(bool value);
    QString callHow() const { return m_callHow; }
    void setCallHow(const QString& value);
    bool multiPort() const { return m_multiPort; }
    void setMultiPort(bool value);
    quint8 channels() const { return m_channels; }
    void setChannels(quint8 value);
    bool changeButtons() const { return m_changeButtons; }
    void setChangeButtons(bool value);
    bool bSeries() const { return m_bSeries; }
    void setBSeries(bool value);

    // The form the windows belong to: set explicitly, else the window of the parent widget.
    QWidget* mainForm() const;
    void setMainForm(QWidget* form);
    // Where the installed-cards list is read from; the sysfs store unless set. Not owned.
    void setRegistry(RegistryStore* store) { m_registry = store; }

    // The name every text uses: CardNameB when UseCardNameB, else CardNameA.
    QString cardName() const;

    // Idle handler: unhooks itself from the application, then builds the windows once.
    void AppIdle(QObject* sender, bool& done);
    // Builds everything from the property values of this moment; a second call does nothing.
    void BuildWindows();

    // Calibration: panels are held by weak references and looked up at every use.
    void registerCalibPanel(QComboBox* readout, QPushButton* startStopButton, QWidget* hiddenControl);
    void startCalibration();
    void StopCalibration();
    void SetCalibrating(bool value);
    bool calibrating() const { return FCalibrating; }
    void ShowChannel(quint8 channel, const QString& text);

    // Restarts the 100 ms period while a calibration runs or the help window is pending; false when
    // the timer could not be had (reported to the user).
    bool UpdateTimer();
    bool timerActive() const { return m_timer.isActive(); }
    bool helpPending() const { return FHelpPending; }

    // Built windows and title line; null until BuildWindows ran (the main form owns them).
    QPointer<QLabel> HeaderLabel;
    QPointer<TPCIForm> PCIForm;
    QPointer<THelpForm> HelpForm;
    QPointer<TTechForm> TechForm;

    // Pure pieces of the build, exposed for tests.
    static QString helpText(const QString& companyName, const QString& cardName, bool bSeries, bool multiPort,
                            bool cardList);
    QString helpText() const;
    static QString techText(const QString& companyName, const QString& callHow);
    static QString titleCaption(const QString& cardName, bool bSeries);
    static QString notFoundCaption(const QString& cardName, bool bSeries);
    // A client size scaled by screen height / 300 (never scaled down).
    static QSize scaleToScreen(QSize clientSize, int screenHeight);
    // Moves the client area's controls so that their bounding box starts at the origin and gives
    // the client area the box's size.
    static void fitToControls(TForm& form);
    // Half-to-even rounding of computed pixel sizes.
    static int roundHalfEven(double value);
    // The pieces the windows are built of: a read-only text view with a vertical scroll bar whose
    // lines wrap, and a button that Esc presses (its "cancel" property, read by TForm).
    static QPlainTextEdit* makeTextView(QWidget* parent, const QString& name, const QRect& geometry);
    static QPushButton* makeCancelButton(QWidget* parent, const QString& name, const QString& caption,
                                         const QRect& geometry);

public slots:
    // Hides the window of the button that was clicked.
    void CloseButtonClick();
    // Shows the installed-cards window again.
    void DisplayPCIClick();

signals:
    // At the start of every calibration cycle. Connecting or disconnecting a handler restarts a
    // running timer's period.
    void beginCalib();
    // Text line for one 64-byte PCI configuration header; left empty, the card is left out.
    void getCardString(const quint8* pcc, QString& text);
    // Reading text for one channel; the handler clears itsAllBad when the reading is usable.
    void getCalibString(quint8 channel, bool& itsAllBad, QString& text);
    // What the calibration panels' buttons do while a calibration runs, and once it stopped.
    void stopButtonClick();
    void startButtonClick();

protected:
    void timerEvent(QTimerEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    struct TCalibPanel {
        QPointer<QComboBox> Readout;
        QPointer<QPushButton> StartStopButton;
        QPointer<QWidget> HiddenControl;
    };

    void TimerTick();
    void pollCycle();
    void runCycle();
    void buildHeaderLabel(QWidget* form);
    // Whether a card was found; nothing when the registry's data could not be read.
    std::optional<bool> buildCardList(QWidget* form);
    std::optional<bool> scanRegistry();
    bool hasCardHandler() const;
    void rewireButton(QPushButton* button, void (TSetupSupporter::*clickSignal)(), const QString& caption);

    QString m_companyName;
    QString m_cardNameA;
    QString m_cardNameB;
    bool m_useCardNameB = false;
    QString m_callHow;
    bool m_multiPort = false;
    quint8 m_channels = 8;
    bool m_changeButtons = true;
    bool m_bSeries = true;

    bool FHelpPending = false;
    bool FCalibrating = false;
    bool m_built = false;
    bool m_inCycle = false; // a polling cycle runs; the timer rests until it ends
    QBasicTimer m_timer;
    QPointer<QWidget> m_mainForm;
    RegistryStore* m_registry = nullptr;
    QList<TCalibPanel> FCalibPanels;
};
