#include "TMainForm.h"

#include "Application.h"
#include "CardWriter.h"
#include "LayoutReader.h"
#include "MessageService.h"
#include "NamedComboBoxAccessible.h"
#include "PortIO.h"
#include "PortOptions.h"
#include "PortResources.h"
#include "Registration.h"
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
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace {

const QString kLayoutResource = QStringLiteral(":/MainForm.layout");
constexpr std::uint16_t kDriverProbePort = 0x61;

// What a screen reader calls each jumper glyph: the jumper's name on the card, as the label
// beside it in its panel reads.
struct GlyphLabel {
    const char* glyph;
    const char* label;
};
constexpr GlyphLabel kGlyphLabels[] = {
    // The eight-position header A4 A5 A6 A7 A8 A9 DF X8, across BasePanel, DFPanel, ClockPanel.
    {"BaseJumper4A", "A4"},
    {"BaseJumper5A", "A5"},
    {"BaseJumper6A", "A6"},
    {"BaseJumper7A", "A7"},
    {"BaseJumper8A", "A8"},
    {"BaseJumper8B", "A8"},
    {"BaseJumper9A", "A9"},
    {"BaseJumper9B", "A9"},
    {"BaseJumper9C", "A9"},
    {"DFJumperA", "DF"},
    {"DFJumperB", "DF"},
    {"DFJumperC", "DF"},
    {"ClockJumperA", "X8"},
    {"ClockJumperB", "X8"},
    {"ClockJumperC", "X8"},
    // A port's jumper column, in ModePanel and LoadPanel.
    {"RS232JumperA", "32"},
    {"RS232JumperB", "32"},
    {"RS485JumperA", "85"},
    {"RS485JumperB", "85"},
    {"AutoRTSJumperA", "R8"},
    {"AutoRTSJumperB", "R8"},
    {"RS4xxJumperA", "4x"},
    {"RS4xxJumperB", "4x"},
    {"RS422JumperA", "42"},
    {"RS422JumperB", "42"},
    {"RLJumperA", "RL"},
    {"RLJumperB", "RL"},
    {"TLJumperA", "TL"},
    {"TLJumperB", "TL"},
};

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
    // The layout's handler names are this form's slots; the reader connects them with the form
    // as receiver, so Qt drops the connections when the form goes.
    ComponentIndex components;
    try {
        components = LayoutReader::load(layoutText, this);
    } catch (const LayoutError& error) {
        throw AppError(
            QStringLiteral("The main form layout %1 is broken: %2").arg(kLayoutResource, error.message()));
    }
    bindComponents(components);
    connectMirrors(components);
    // The port pairing is fixed here once; the panel's enter event only repeats it.
    COMBasePanelEnter();
    nameForScreenReaders(components);

    m_writer = new CardWriter(this);
    connect(m_writer, &CardWriter::finished, this, &TMainForm::writingFinished);
    connect(m_writer, &CardWriter::failed, this, &TMainForm::writingFailed);
}

namespace {

template <typename Type>
Type* component(const QHash<QString, QObject*>& components, const QString& name)
{
    return qobject_cast<Type*>(components.value(name));
}

} // namespace

void TMainForm::bindComponents(const ComponentIndex& components)
{
    QStringList missing;
    const auto bind = [&components, &missing](auto*& field, const char* name) {
        using Type = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
        field = component<Type>(components, QString::fromLatin1(name));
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

void TMainForm::connectMirrors(const ComponentIndex& components)
{
    // A jumper drawn in several panels: the disabled mirrors (same stem, ending in B or C) carry
    // the state of the enabled glyph ending in A, whoever changes it.
    for (QObject* object : components) {
        auto* glyph = qobject_cast<TTwoJumper*>(object);
        if (!glyph)
            continue;
        for (const std::string& name : Card::mirrorNames(glyph->objectName().toStdString())) {
            if (auto* mirror = component<TTwoJumper>(components, QString::fromStdString(name))) {
                mirror->setClosed(glyph->closed());
                connect(glyph, &TTwoJumper::closedChanged, mirror, &TTwoJumper::setClosed);
            }
        }
    }
}

void TMainForm::nameForScreenReaders(const ComponentIndex& components)
{
    for (const GlyphLabel& entry : kGlyphLabels) {
        if (auto* glyph = component<TTwoJumper>(components, QLatin1String(entry.glyph)))
            glyph->setAccessibleName(QLatin1String(entry.label));
    }
    // The port lists are in place (COMBasePanelEnter), port A first.
    for (std::size_t i = 0; i < m_portEdits.size(); ++i) {
        const QChar letter = QLatin1Char(Card::portLetter(static_cast<int>(i)));
        const QString port = QStringLiteral("Port %1 I/O address").arg(letter);
        m_portEdits[i]->setAccessibleName(port);
        m_portUpDowns[i]->setAccessibleName(port + QStringLiteral(" up-down"));
        // A bare letter says nothing to a listener: each box says what ticking it means.
        LockRTSChecks[i]->setAccessibleName(QStringLiteral("Port %1 uses RS-422").arg(letter));
    }
    installNamedComboBoxAccessible();
    IRQCombo->setAccessibleName(QStringLiteral("IRQ for all ports"));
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
        request.text = QStringLiteral("KELDONT.SYS not detected. Please copy KELDONT.SYS into "
                                      "[NT]/system32/drivers and re-run this setup program.");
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
