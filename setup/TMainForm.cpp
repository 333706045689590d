#include "TMainForm.h"

#include "Application.h"
#include "CardWriter.h"
#include "ClassicFont.h"
#include "FormReading.h"
#include "MessageService.h"
#include "NamedComboBoxAccessible.h"
#include "PortIO.h"
#include "PortOptions.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "THelpForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TTwoJumper.h"
#include "TUpDown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include <unistd.h>

namespace {

constexpr std::uint16_t kDriverProbePort = 0x61;

// Said at start-up when the card's ports cannot be reached: what is missing on this system.
QString noPortAccessWarning()
{
#ifdef Q_OS_LINUX
    if (geteuid() == 0)
        return QStringLiteral("This machine gives the setup program no access to the card's I/O ports, even "
                              "as root: a virtual machine, a container or a kernel in lockdown (Secure Boot) "
                              "gives none. Run it on the machine the card is in, with the kernel's lockdown "
                              "off.");
    return QStringLiteral("This machine gives the setup program no access to the card's I/O ports: it is not "
                          "running as root, and the port helper setup-portio with its polkit policy is not "
                          "installed. Install setup with its helper and policy (see \"Using a real card on "
                          "Linux\" in the README), or start it as root.");
#else
    return QStringLiteral("KELDONT.SYS not detected. Please copy KELDONT.SYS into [NT]/system32/drivers and "
                          "re-run this setup program.");
#endif
}
// Where the form was drawn; the form file keeps only its size.
constexpr QPoint kDesignPosition(194, 91);

// Before the supporter has built its windows there is nothing to show.
void showWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : TForm(ClientAreaFromFormFile{}, parent)
{
    // Before any combo box of the form gets its screen-reader interface.
    installNamedComboBoxAccessible();
    {
        const FormReading::Scope reading;
        setupUi(this);
        completeForm();
    }
    connectHandlers();
    connectMirrors();
    // The port pairing is fixed here once; the panel's enter event only repeats it.
    COMBasePanelEnter();

    m_writer = new CardWriter(this);
    connect(m_writer, &CardWriter::finished, this, &TMainForm::writingFinished);
    connect(m_writer, &CardWriter::failed, this, &TMainForm::writingFailed);
}

TMainForm::~TMainForm()
{
    // Focus held by a control of this form (or of a popup it owns) would otherwise move while
    // that control is being destroyed, running focus reactions on half-destroyed components.
    for (QObject* o = QApplication::focusWidget(); o; o = o->parent()) {
        if (o == this) {
            QApplication::focusWidget()->clearFocus();
            break;
        }
    }
}

std::unique_ptr<TMainForm> TMainForm::create()
{
    auto form = std::make_unique<TMainForm>();
    form->doCreate();
    return form;
}

void TMainForm::completeForm()
{
    // Each circle opens the option panel of its jumpers; the circles of one group share it.
    const std::pair<TBoardHighlight*, TRadioPanel*> panels[] = {
        {BaseHighlight, BasePanel},       {ModeHighlight0, ModePanel}, {LoadHighlight0, LoadPanel},
        {ClockHighlight, ClockPanel},     {COMHighlight, COMPanel0},   {DFHighlight, DFPanel},
        {COMBaseHighlight, COMBasePanel}, {ModeHighlight1, ModePanel}, {ModeHighlight2, ModePanel},
        {ModeHighlight3, ModePanel},      {ModeHighlight4, ModePanel}, {ModeHighlight5, ModePanel},
        {ModeHighlight6, ModePanel},      {ModeHighlight7, ModePanel}, {LoadHighlight1, LoadPanel},
        {LoadHighlight2, LoadPanel},      {LoadHighlight3, LoadPanel}, {LoadHighlight4, LoadPanel},
        {LoadHighlight5, LoadPanel},      {LoadHighlight6, LoadPanel}, {LoadHighlight7, LoadPanel},
        {BoardHighlight1, COMPanel1},
    };
    for (const auto& [circle, panel] : panels)
        circle->SetRadioPanel(panel);
    BoardImage1->setFirst(BaseHighlight);
    BoardImage1->setMenu(MainMenu1);

    // Menus are windows of their own: they do not take the form's font.
    applyClassicFont(File1);
    applyClassicFont(Help1);

    SetSup = new TSetupSupporter(this);
    SetSup->setObjectName(QStringLiteral("SetSup"));
    SetSup->setCompanyName(QStringLiteral("KELDO"));
    SetSup->setCardNameA(QStringLiteral("TRELLIS-A"));
    SetSup->setCardNameB(QStringLiteral("TRELLIS-B"));
    SetSup->setCallHow(
        QStringLiteral("Monday to Friday, 8:00 a.m. to 5:00 p.m. Central Time, at (555) 014-2290"));
    SetSup->setMultiPort(true);
    SetSup->setChangeButtons(true);

    // The form file's size is the client area's, as drawn; the menu bar comes on top of it.
    setClientSize(size());
    move(kDesignPosition);
}

void TMainForm::connectHandlers()
{
    connect(this, &TForm::created, this, &TMainForm::FormCreate);
    connect(Exit2, &QAction::triggered, this, &TMainForm::Exit2Click);
    connect(Howtousethisprogram1, &QAction::triggered, this, &TMainForm::Howtousethisprogram1Click);
    connect(TechnicalSupport1, &QAction::triggered, this, &TMainForm::TechnicalSupport1Click);

    connect(BaseEdit, &QLineEdit::textChanged, this, &TMainForm::BaseEditChange);
    for (TTwoJumper* glyph :
         {BaseJumper4A, BaseJumper5A, BaseJumper6A, BaseJumper7A, BaseJumper8A, BaseJumper9A})
        connect(glyph, &TTwoJumper::clicked, this, &TMainForm::BaseJumperClick);

    // A combo box reacts to the user's picks only, not to changes made from code.
    connect(ModeCombo, &QComboBox::activated, this, &TMainForm::ModeComboChange);
    connect(RS232JumperA, &TTwoJumper::clicked, this, &TMainForm::RS232JumperClick);
    connect(RS485JumperA, &TTwoJumper::clicked, this, &TMainForm::RS485JumperClick);
    connect(AutoRTSJumperA, &TTwoJumper::clicked, this, &TMainForm::AutoRTSJumperClick);
    connect(RS4xxJumperA, &TTwoJumper::clicked, this, &TMainForm::RS4xxJumperClick);
    connect(RS422JumperA, &TTwoJumper::clicked, this, &TMainForm::RS422JumperClick);
    // The box follows every change of its state, the ones made from code too.
    connect(AutoRTSCheck, &QCheckBox::toggled, this, &TMainForm::AutoRTSCheckClick);
    connect(LoadCombo, &QComboBox::activated, this, &TMainForm::LoadComboChange);
    connect(RLJumperA, &TTwoJumper::clicked, this, &TMainForm::RLJumperClick);
    connect(TLJumperA, &TTwoJumper::clicked, this, &TMainForm::TLJumperClick);
    connect(ClockCombo, &QComboBox::activated, this, &TMainForm::ClockComboChange);
    connect(ClockJumperA, &TTwoJumper::clicked, this, &TMainForm::ClockJumperClick);
    connect(DFCombo, &QComboBox::activated, this, &TMainForm::DFComboChange);
    connect(DFJumperA, &TTwoJumper::clicked, this, &TMainForm::DFJumperClick);

    connect(COMBasePanel, &TRadioPanel::entered, this, &TMainForm::COMBasePanelEnter);
    connect(ConfigButton, &QPushButton::clicked, this, &TMainForm::ConfigButtonClick);
    connect(UseButton, &QPushButton::clicked, this, &TMainForm::UseButtonClick);
    const std::array<QLineEdit*, 8> edits = {BaseEditA, BaseEditB, BaseEditC, BaseEditD,
                                             BaseEditE, BaseEditF, BaseEditG, BaseEditH};
    const std::array<TUpDown*, 8> upDowns = {BaseUDA, BaseUDB, BaseUDC, BaseUDD,
                                             BaseUDE, BaseUDF, BaseUDG, BaseUDH};
    for (std::size_t i = 0; i < upDowns.size(); ++i) {
        const int port = static_cast<int>(i);
        connect(upDowns[i], &TUpDown::changing, this,
                [this, port](int newValue, TUpDown::TUpDownDirection, bool&) {
                    BaseUDChangingEx(port, newValue);
                });
        edits[i]->installEventFilter(this);
    }
}

void TMainForm::connectMirrors()
{
    // A jumper drawn in several panels: the disabled mirrors carry the state of the one glyph
    // that can be clicked, whoever changes it.
    const std::pair<TTwoJumper*, TTwoJumper*> mirrors[] = {
        {BaseJumper8A, BaseJumper8B},     {BaseJumper9A, BaseJumper9B}, {BaseJumper9A, BaseJumper9C},
        {DFJumperA, DFJumperB},           {DFJumperA, DFJumperC},       {ClockJumperA, ClockJumperB},
        {ClockJumperA, ClockJumperC},     {RS232JumperA, RS232JumperB}, {RS485JumperA, RS485JumperB},
        {AutoRTSJumperA, AutoRTSJumperB}, {RS4xxJumperA, RS4xxJumperB}, {RS422JumperA, RS422JumperB},
        {RLJumperA, RLJumperB},           {TLJumperA, TLJumperB},
    };
    for (const auto& [glyph, mirror] : mirrors) {
        mirror->setClosed(glyph->closed());
        connect(glyph, &TTwoJumper::closedChanged, mirror, &TTwoJumper::setClosed);
    }
}

void TMainForm::FormCreate()
{
    // The supporter builds its windows at the first idle moment, not now.
    const QPointer<TSetupSupporter> supporter = SetSup;
    Application::setOnIdle([supporter](QObject* sender, bool& done) {
        if (supporter)
            supporter->AppIdle(sender, done);
        else
            Application::clearOnIdle();
    });

    // Selected from code: no change handler runs; the stored glyph states already agree.
    ModeCombo->setCurrentIndex(int(Card::Mode::RS485));
    LoadCombo->setCurrentIndex(0);
    ClockCombo->setCurrentIndex(0);
    DFCombo->setCurrentIndex(0);

    QFont dittoFont = DittoLabel->font();
    dittoFont.setBold(true);
    DittoLabel->setFont(dittoFont);

    if (InPortB(kDriverProbePort) == kDriverAbsent) {
        MessageRequest request;
        request.caption = QStringLiteral("Warning");
        request.text = noPortAccessWarning();
        request.buttons = MsgButton::Ok | MsgButton::Cancel;
        request.icon = MsgIcon::None;
        messageBox(request); // either answer goes on the same way
    }
}

void TMainForm::Exit2Click()
{
    close();
}

void TMainForm::Howtousethisprogram1Click()
{
    showWindow(SetSup->HelpForm.data());
}

void TMainForm::TechnicalSupport1Click()
{
    showWindow(SetSup->TechForm.data());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The card is being written: close once the writes and their closing box are done.
    if (m_writing) {
        m_closePending = true;
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto it = std::find(m_portEdits.begin(), m_portEdits.end(), watched);
        if (it != m_portEdits.end())
            BaseEditKeyDown(static_cast<int>(it - m_portEdits.begin()), static_cast<QKeyEvent*>(event));
    }
    // The key is not consumed: it goes on to the (read-only) edit.
    return TForm::eventFilter(watched, event);
}
