#pragma once
// Non-visual helper dropped on a setup program's main form. At the application's first idle moment
// it builds a title line across the top of the form, a help window (shown by itself about 100 ms
// later), a technical-support window and, when an OnGetCardString handler is attached, a list of
// the maker's installed cards with its File menu entry. Its 100 ms timer also drives an optional
// calibration loop that polls channels through OnGetCalibString and writes one line per channel
// into every registered calibration panel.

#include "Types.h"

#include <QBasicTimer>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

class QTimerEvent;
class QWidget;
class RegistryStore;
class TButton;
class TComboBox;
class TForm;
class THelpForm;
class TLabel;
class TPCIForm;
class TTechForm;

// Text line for one 64-byte PCI configuration header, or empty to leave the card out.
using TPCIEvent = std::function<QString(QObject* sender, const quint8* pcc)>;
// Reading text for one channel; clears itsAllBad when the reading is usable.
using TCalibEvent = std::function<QString(QObject* sender, quint8 channel, bool& itsAllBad)>;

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
    Q_PROPERTY(TNotifyEvent OnBeginCalib READ onBeginCalib WRITE setOnBeginCalib)
    Q_PROPERTY(TPCIEvent OnGetCardString READ onGetCardString WRITE setOnGetCardString)
    Q_PROPERTY(TCalibEvent OnGetCalibString READ onGetCalibString WRITE setOnGetCalibString)
    Q_PROPERTY(TNotifyEvent OnStopButtonClick READ onStopButtonClick WRITE setOnStopButtonClick)
    Q_PROPERTY(TNotifyEvent OnStartButtonClick READ onStartButtonClick WRITE setOnStartButtonClick)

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

    // Assigning restarts the timer's period when it runs, hence a setter instead of a public field.
    TNotifyEvent onBeginCalib() const { return m_onBeginCalib; }
    void setOnBeginCalib(const TNotifyEvent& handler);

    TPCIEvent OnGetCardString;
    TPCIEvent onGetCardString() const { return OnGetCardString; }
    void setOnGetCardString(const TPCIEvent& handler) { OnGetCardString = handler; }
    TCalibEvent OnGetCalibString;
    TCalibEvent onGetCalibString() const { return OnGetCalibString; }
    void setOnGetCalibString(const TCalibEvent& handler) { OnGetCalibString = handler; }
    TNotifyEvent OnStopButtonClick;
    TNotifyEvent onStopButtonClick() const { return OnStopButtonClick; }
    void setOnStopButtonClick(const TNotifyEvent& handler) { OnStopButtonClick = handler; }
    TNotifyEvent OnStartButtonClick;
    TNotifyEvent onStartButtonClick() const { return OnStartButtonClick; }
    void setOnStartButtonClick(const TNotifyEvent& handler) { OnStartButtonClick = handler; }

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
    void CloseButtonClick(QObject* sender);
    void DisplayPCIClick(QObject* sender);

    // Calibration: panels are held by weak references and looked up at every use.
    void registerCalibPanel(TComboBox* readout, TButton* startStopButton, QWidget* hiddenControl);
    void startCalibration();
    void StopCalibration();
    void SetCalibrating(bool value);
    bool calibrating() const { return m_calibrating; }
    void ShowChannel(quint8 channel, const QString& text);

    void UpdateTimer();
    bool timerActive() const { return m_timer.isActive(); }
    bool helpPending() const { return m_helpPending; }

    // Built windows and title line; null until BuildWindows ran (the main form owns them).
    QPointer<TLabel> HeaderLabel;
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

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct CalibPanel {
        QPointer<TComboBox> readout;
        QPointer<TButton> startStopButton;
        QPointer<QWidget> hiddenControl;
    };

    void TimerTick();
    void pollCycle();
    void buildHeaderLabel(QWidget* form);
    bool buildCardList(QWidget* form);
    bool scanRegistry();

    QString m_companyName;
    QString m_cardNameA;
    QString m_cardNameB;
    bool m_useCardNameB = false;
    QString m_callHow;
    bool m_multiPort = false;
    quint8 m_channels = 8;
    bool m_changeButtons = true;
    bool m_bSeries = true;
    TNotifyEvent m_onBeginCalib;

    bool m_helpPending = false;
    bool m_calibrating = false;
    bool m_built = false;
    bool m_reportOpen = false;
    QBasicTimer m_timer;
    QPointer<QWidget> m_mainForm;
    RegistryStore* m_registry = nullptr;
    QList<CalibPanel> m_calibPanels;
};

Q_DECLARE_METATYPE(TPCIEvent)
Q_DECLARE_METATYPE(TCalibEvent)
