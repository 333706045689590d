#include "TMainForm.h"

#include "Application.h"
#include "Controls.h"
#include "LayoutReader.h"
#include "MessageService.h"
#include "PortIO.h"
#include "Registration.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "THelpForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TTwoJumper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QPointer>
#include <QVariant>
#include <utility>

namespace {

const QString kLayoutResource = QStringLiteral(":/MainForm.layout");
constexpr std::uint16_t kDriverProbePort = 0x61;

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

TMainForm::TMainForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("MainForm"));
}

TMainForm::~TMainForm()
{
    *m_alive = false;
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
    QFile file(kLayoutResource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(QStringLiteral("The main form layout %1 could not be read.").arg(kLayoutResource));
    return createFromLayout(QString::fromUtf8(file.readAll()));
}

std::unique_ptr<TMainForm> TMainForm::createFromLayout(const QString& layoutText)
{
    auto form = std::make_unique<TMainForm>();
    form->load(layoutText);
    form->doCreate();
    return form;
}

void TMainForm::load(const QString& layoutText)
{
    registerSetupCtrlsClasses();

    // Every handler runs guarded and only while the form is alive: an error ends the handler
    // with the application's report instead of unwinding through Qt.
    HandlerTable handlers;
    using Notify = void (TMainForm::*)(QObject*);
    const std::pair<const char*, Notify> notifyHandlers[] = {
        {"FormCreate", &TMainForm::FormCreate},
        {"Exit2Click", &TMainForm::Exit2Click},
        {"Howtousethisprogram1Click", &TMainForm::Howtousethisprogram1Click},
        {"TechnicalSupport1Click", &TMainForm::TechnicalSupport1Click},
        {"BaseEditChange", &TMainForm::BaseEditChange},
        {"BaseJumperClick", &TMainForm::BaseJumperClick},
        {"ModeComboChange", &TMainForm::ModeComboChange},
        {"RS232JumperClick", &TMainForm::RS232JumperClick},
        {"RS4xxJumperClick", &TMainForm::RS4xxJumperClick},
        {"RS485JumperClick", &TMainForm::RS485JumperClick},
        {"RS422JumperClick", &TMainForm::RS422JumperClick},
        {"AutoRTSJumperClick", &TMainForm::AutoRTSJumperClick},
        {"AutoRTSCheckClick", &TMainForm::AutoRTSCheckClick},
        {"LoadComboChange", &TMainForm::LoadComboChange},
        {"TLJumperClick", &TMainForm::TLJumperClick},
        {"RLJumperClick", &TMainForm::RLJumperClick},
        {"ClockJumperClick", &TMainForm::ClockJumperClick},
        {"ClockComboChange", &TMainForm::ClockComboChange},
        {"DFJumperClick", &TMainForm::DFJumperClick},
        {"DFComboChange", &TMainForm::DFComboChange},
        {"COMBasePanelEnter", &TMainForm::COMBasePanelEnter},
        {"ConfigButtonClick", &TMainForm::ConfigButtonClick},
        {"UseButtonClick", &TMainForm::UseButtonClick},
    };
    const std::weak_ptr<bool> alive = m_alive;
    for (const auto& [name, method] : notifyHandlers) {
        handlers.insert(QString::fromLatin1(name),
                        QVariant::fromValue(TNotifyEvent([this, alive, method = method](QObject* sender) {
                            if (const auto a = alive.lock(); a && *a)
                                Application::guarded([&] { (this->*method)(sender); });
                        })));
    }
    handlers.insert(
        QStringLiteral("BaseUDChangingEx"),
        QVariant::fromValue(TUDChangingEvent(
            [this, alive](QObject* sender, bool& allow, std::int16_t value, TUpDownDirection direction) {
                if (const auto a = alive.lock(); a && *a)
                    Application::guarded([&] { BaseUDChangingEx(sender, allow, value, direction); });
            })));
    handlers.insert(QStringLiteral("BaseEditKeyDown"),
                    QVariant::fromValue(TKeyEvent(
                        [this, alive](QObject* sender, std::uint16_t& key, Qt::KeyboardModifiers shift) {
                            if (const auto a = alive.lock(); a && *a)
                                Application::guarded([&] { BaseEditKeyDown(sender, key, shift); });
                        })));

    try {
        LayoutReader::load(layoutText, this, handlers);
    } catch (const LayoutError& error) {
        throw AppError(
            QStringLiteral("The main form layout %1 is broken: %2").arg(kLayoutResource, error.message()));
    }
    bindComponents();
    // The port pairing is fixed here once; the panel's enter event only repeats it.
    COMBasePanelEnter(COMBasePanel);
}

void TMainForm::bindComponents()
{
    QStringList missing;
    const auto bind = [this, &missing](auto*& field, const char* name) {
        using Type = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
        field = findChild<Type*>(QString::fromLatin1(name));
        if (!field)
            missing << QString::fromLatin1(name);
    };
#define TMAINFORM_BIND_FIELD(Type, Name) bind(Name, #Name);
    TMAINFORM_COMPONENTS(TMAINFORM_BIND_FIELD)
#undef TMAINFORM_BIND_FIELD
    if (!missing.isEmpty())
        throw AppError(QStringLiteral("The main form layout %1 lacks these components: %2")
                           .arg(kLayoutResource, missing.join(QStringLiteral(", "))));
}

void TMainForm::FormCreate(QObject* /*Sender*/)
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
    ModeCombo->setItemIndex(1);
    LoadCombo->setItemIndex(0);
    ClockCombo->setItemIndex(0);
    DFCombo->setItemIndex(0);

    QFont dittoFont = DittoLabel->font();
    dittoFont.setBold(true);
    DittoLabel->setFont(dittoFont);

    if (InPortB(kDriverProbePort) == kDriverAbsent) {
        MessageRequest request;
        request.caption = QStringLiteral("Warning");
        request.text = QStringLiteral("KELDONT.SYS not detected. Please copy KELDONT.SYS into "
                                      "[NT]/system32/drivers and re-run this setup program.");
        request.buttons = MsgButton::Ok | MsgButton::Cancel;
        request.icon = MsgIcon::None;
        messageBox(request); // either answer goes on the same way
    }
}

void TMainForm::Exit2Click(QObject* /*Sender*/)
{
    close();
}

void TMainForm::Howtousethisprogram1Click(QObject* /*Sender*/)
{
    showWindow(SetSup->HelpForm.data());
}

void TMainForm::TechnicalSupport1Click(QObject* /*Sender*/)
{
    showWindow(SetSup->TechForm.data());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The card is being written inside a handler: close once the sequence has finished.
    if (m_writing) {
        m_closePending = true;
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}
